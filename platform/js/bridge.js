// The script's end of the bridge: native messages arrive on fd 3, ours leave on fd 4,
// one JSON object per line. Standard output and error stay the script's console.
import fs from 'node:fs';
import net from 'node:net';
import {StringDecoder} from 'node:string_decoder';

const NATIVE_IN = 3;
const NATIVE_OUT = 4;

const sleeper = new Int32Array(new SharedArrayBuffer(4));

// Blocks without spinning while a non-blocking descriptor is not ready.
function pause(milliseconds) {
    Atomics.wait(sleeper, 0, 0, milliseconds);
}

// Bytes that arrived after the first line; the asynchronous reader starts with them.
let leftover = Buffer.alloc(0);

// Synchronous, so that the registry is known while the bundle's modules evaluate.
// Returns null when the host closed fd 3 before sending anything.
export function readFirstLine() {
    const chunks = [];
    const buffer = Buffer.alloc(64 * 1024);
    for (;;) {
        let count;
        try {
            count = fs.readSync(NATIVE_IN, buffer, 0, buffer.length, null);
        } catch (error) {
            if (error.code === 'EAGAIN') {
                pause(1);
                continue;
            }
            if (error.code === 'EBADF') {
                console.error('This bundle runs inside Quillet, which opens its bridge on fds 3 and 4.');
                process.exit(1);
            }
            throw error;
        }
        if (count === 0) return null;
        const chunk = Buffer.from(buffer.subarray(0, count));
        const newline = chunk.indexOf(10);
        if (newline < 0) {
            chunks.push(chunk);
            continue;
        }
        chunks.push(chunk.subarray(0, newline));
        leftover = chunk.subarray(newline + 1);
        return Buffer.concat(chunks).toString('utf8');
    }
}

// Calls onLine for every later line, in order. The end of fd 3 means the host is gone,
// and a script without a host has nothing left to do.
export function listen(onLine) {
    const decoder = new StringDecoder('utf8');
    let pending = decoder.write(leftover);
    const deliverLines = () => {
        for (let newline = pending.indexOf('\n'); newline >= 0; newline = pending.indexOf('\n')) {
            const line = pending.slice(0, newline);
            pending = pending.slice(newline + 1);
            onLine(line);
        }
    };
    const input = new net.Socket({fd: NATIVE_IN, readable: true, writable: false});
    input.on('data', chunk => {
        pending += decoder.write(chunk);
        deliverLines();
    });
    input.on('end', () => process.exit(0));
    input.on('error', () => process.exit(0));
    // Lines that came with the first one wait until the bundle has registered its components.
    setImmediate(deliverLines);
}

// Synchronous writes keep every message in the order it was made, even on the way out.
export function sendMessage(message) {
    const bytes = Buffer.from(JSON.stringify(message) + '\n', 'utf8');
    let offset = 0;
    while (offset < bytes.length) {
        try {
            offset += fs.writeSync(NATIVE_OUT, bytes, offset);
        } catch (error) {
            if (error.code === 'EAGAIN') {
                pause(1);
                continue;
            }
            if (error.code === 'EPIPE') process.exit(0);
            throw error;
        }
    }
}

let ops = [];
let flushScheduled = false;
let delivered = [];

// Everything made in one turn of the event loop reaches native as one batch.
export function enqueueOp(op) {
    ops.push(op);
    scheduleFlush();
}

// A report of an event handed to a handler goes out after the batch holding what the
// handler did, so that whoever waits for the report finds its effects applied.
export function enqueueDelivered(message) {
    delivered.push(message);
    scheduleFlush();
}

function scheduleFlush() {
    if (!flushScheduled) {
        flushScheduled = true;
        setImmediate(flushOps);
    }
}

export function flushOps() {
    flushScheduled = false;
    if (ops.length > 0) {
        const batch = ops;
        ops = [];
        sendMessage({type: 'batch', ops: batch});
    }
    const reports = delivered;
    delivered = [];
    for (const report of reports) sendMessage(report);
}
