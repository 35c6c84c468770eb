// The script process's own side of the bridge: Node runs this file, which reads the
// native side's start message, sets up what React Native's batched bridge expects of
// its host, runs the bundle and then hands every native call to the bridge, writing
// back what the script asks of native. See ../BRIDGE.md for the protocol.
//
// Usage (by quillet): node scriptHost.js BUNDLE [CODE_CACHE_FOLDER], with the bridge on
// fds 3 (in) and 4 (out).
'use strict';

const fs = require('node:fs');
const vm = require('node:vm');
const {SourceMap} = require('node:module');
const path = require('node:path');
const crypto = require('node:crypto');

const NATIVE_IN = 3;
const NATIVE_OUT = 4;

// The bundle replaces the timers, Promise and more with React Native's own; what this file
// needs of Node is taken before it runs.
const nodeSetImmediate = setImmediate;
const nodeSetTimeout = setTimeout;
const exit = process.exit.bind(process);
const writeError = (text) => {
  try {
    fs.writeSync(2, text);
  } catch {
    // Standard error gone: nobody is left to tell.
  }
};

const sleeper = new Int32Array(new SharedArrayBuffer(4));

// --- writing -----------------------------------------------------------------------------

// Synchronous writes keep every message in the order it was made, even on the way out.
function send(message) {
  const bytes = Buffer.from(JSON.stringify(message) + '\n', 'utf8');
  let offset = 0;
  while (offset < bytes.length) {
    try {
      offset += fs.writeSync(NATIVE_OUT, bytes, offset, bytes.length - offset);
    } catch (error) {
      if (error.code === 'EAGAIN') {
        Atomics.wait(sleeper, 0, 0, 1);
        continue;
      }
      if (error.code === 'EPIPE' || error.code === 'EBADF') {
        // The host is gone; so is the reason to run.
        exit(0);
      }
      throw error;
    }
  }
}

// --- reading -----------------------------------------------------------------------------

// Bytes read and not yet cut into lines, as chunks; `scanned` bytes of the last chunk are
// known to hold no newline, so a long line is searched once, not again with every chunk.
const chunks = [];
let lines = [];

function takeLines(chunk) {
  let start = 0;
  for (let newline = chunk.indexOf(10); newline >= 0; newline = chunk.indexOf(10, start)) {
    chunks.push(chunk.subarray(start, newline));
    lines.push(Buffer.concat(chunks).toString('utf8'));
    chunks.length = 0;
    start = newline + 1;
  }
  if (start < chunk.length) {
    chunks.push(chunk.subarray(start));
  }
}

// Reads what fd 3 has now, waiting for it when `wait` (the descriptor may be non-blocking).
// False at its end.
const readBuffer = Buffer.alloc(1 << 20);
function readAvailable(wait) {
  let idle = 0;
  for (;;) {
    let count;
    try {
      count = fs.readSync(NATIVE_IN, readBuffer, 0, readBuffer.length, null);
    } catch (error) {
      if (error.code === 'EAGAIN') {
        if (!wait) {
          return true;
        }
        // Native answers within microseconds: look again at once a few times, then sleep
        // in growing steps.
        Atomics.wait(sleeper, 0, 0, idle < 50 ? 0 : Math.min(0.05 * (idle - 49), 2));
        ++idle;
        continue;
      }
      if (error.code === 'EBADF') {
        writeError('This bundle runs inside Quillet, which opens its bridge on fds 3 and 4.\n');
        exit(1);
      }
      throw error;
    }
    if (count === 0) {
      return false;
    }
    takeLines(Buffer.from(readBuffer.subarray(0, count)));
    return true;
  }
}

function parse(line) {
  let message;
  try {
    message = JSON.parse(line);
  } catch (error) {
    throw new Error(`a malformed message from native (${error.message}): ${excerpt(line)}`);
  }
  if (!Array.isArray(message) || typeof message[0] !== 'string') {
    throw new Error(`a malformed message from native: ${excerpt(line)}`);
  }
  return message;
}

function excerpt(line) {
  return line.length > 200 ? `${line.slice(0, 200)}…` : line;
}

// --- failures ----------------------------------------------------------------------------

let bundlePath = '';
let sourceMap;

// The frames of a stack in the app's own files and lines, through the bundle's source map.
function mappedStack(stack) {
  if (typeof stack !== 'string' || !bundlePath) {
    return stack ?? '';
  }
  if (sourceMap === undefined) {
    try {
      sourceMap = new SourceMap(JSON.parse(fs.readFileSync(`${bundlePath}.map`, 'utf8')));
    } catch {
      sourceMap = null;
    }
  }
  if (!sourceMap) {
    return stack;
  }
  const bundleName = bundlePath.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const frame = new RegExp(`${bundleName}:(\\d+):(\\d+)`, 'g');
  return stack.replace(frame, (whole, line, column) => {
    const entry = sourceMap.findEntry(Number(line) - 1, Number(column) - 1);
    if (!entry || !entry.originalSource) {
      return whole;
    }
    return `${entry.originalSource}:${entry.originalLine + 1}:${entry.originalColumn + 1}`;
  });
}

// An error's frames: its stack without the line that repeats its message, and without the
// frames of this host and of Node itself, which say nothing about the app.
function framesOf(stack) {
  if (typeof stack !== 'string') {
    return '';
  }
  const first = stack.indexOf('\n    at ');
  const frames = first < 0 ? [stack] : stack.slice(first + 1).split('\n');
  return frames
    .filter((frame) => !frame.includes(__filename) && !/\(?node:/.test(frame))
    .join('\n');
}

function failure(error) {
  const isError = error instanceof Error;
  return {
    message: isError ? `${error.name}: ${error.message}` : String(error),
    stack: mappedStack(isError ? framesOf(error.stack) : ''),
    componentStack: mappedStack(
      isError && typeof error.componentStack === 'string' ? error.componentStack : '',
    ),
  };
}

// Something the bridge itself cannot go on from: native hears of it and the script ends.
function fail(error) {
  try {
    send(['fatal', failure(error)]);
  } finally {
    exit(1);
  }
}

// React Native's own handler for what the script does not catch: native reports it, and ends
// the application unless its developer support is on. Errors that are not fatal (a
// console.error in a development bundle) stay React Native's own business.
global.RN$handleException = (error, isFatal) => {
  if (!isFatal) {
    return false;
  }
  send(['error', failure(error)]);
  return true;
};

// --- the batched bridge's host -----------------------------------------------------------

// A synchronous method: native answers before anything else it sends is looked at; what
// arrives meanwhile keeps its place.
global.nativeCallSyncHook = (moduleID, methodID, params) => {
  send(['sync', moduleID, methodID, params]);
  let seen = 0;
  for (;;) {
    for (; seen < lines.length; ++seen) {
      const message = parse(lines[seen]);
      if (message[0] === 'reply' || message[0] === 'reject') {
        lines.splice(seen, 1);
        if (message[0] === 'reject') {
          throw new Error(message[1]);
        }
        return message[1];
      }
    }
    if (!readAvailable(true)) {
      exit(0);
    }
  }
};

function bridge() {
  const batched = global.__fbBatchedBridge;
  if (!batched) {
    throw new Error("the bundle set up no batched bridge: is it a React Native app's bundle?");
  }
  return batched;
}

function handle(message) {
  switch (message[0]) {
    case 'call':
      return send(['done', bridge().callFunctionReturnFlushedQueue(message[1], message[2], message[3])]);
    case 'invoke':
      return send(['done', bridge().invokeCallbackAndReturnFlushedQueue(message[1], message[2])]);
    default:
      throw new Error(`an unexpected message from native: ${excerpt(JSON.stringify(message))}`);
  }
}

// Lines are handled one at a time, in order, as they arrive; a line handled may wait for a
// synchronous answer, and the lines read meanwhile wait their turn.
let handling = false;
function handleLines() {
  if (handling) {
    return;
  }
  handling = true;
  try {
    while (lines.length > 0) {
      handle(parse(lines.shift()));
    }
  } catch (error) {
    fail(error);
  } finally {
    handling = false;
  }
}

function listen() {
  const input = new (require('node:net').Socket)({fd: NATIVE_IN, readable: true, writable: false});
  input.on('data', (chunk) => {
    takeLines(chunk);
    handleLines();
  });
  // The end of fd 3 means the host is gone, and a script without a host has nothing to do.
  input.on('end', () => {
    keepCodeCache();
    exit(0);
  });
  input.on('error', () => exit(0));
  nodeSetImmediate(handleLines);
}

// --- the bundle's compiled code, kept between runs -----------------------------------------

// V8's code for the bundle, as the first screen left it compiled: a later run of the same
// bundle compiles nothing it has. V8 checks the code against the source and refuses it when
// the bundle changed; its file is named after the bundle's path, size and time, so a new
// bundle gets a file of its own, and only the newest few are kept.
const kCodeCacheFiles = 16;
const kCodeCacheDelayMs = 1000;

function codeCacheFile(folder, bundle) {
  if (!folder) {
    return null;
  }
  try {
    const stat = fs.statSync(bundle);
    const key = crypto
      .createHash('sha1')
      .update(`${path.resolve(bundle)}\0${stat.size}\0${stat.mtimeMs}`)
      .digest('hex');
    return path.join(folder, `${key}.v8`);
  } catch {
    return null;
  }
}

function readCodeCache(file) {
  try {
    return file ? fs.readFileSync(file) : undefined;
  } catch {
    return undefined;
  }
}

// Once the app has settled, out of the way of its first screen, or as the script ends,
// whichever comes first; never keeps Node running.
let keepCodeCache = () => {};
function keepCodeCacheLater(script, file) {
  let kept = false;
  keepCodeCache = () => {
    if (kept) {
      return;
    }
    kept = true;
    try {
      const temporary = `${file}.${process.pid}`;
      fs.writeFileSync(temporary, script.createCachedData(), {mode: 0o600});
      fs.renameSync(temporary, file);
      const folder = path.dirname(file);
      const kept = fs
        .readdirSync(folder)
        .filter((name) => name.endsWith('.v8'))
        .map((name) => ({name, time: fs.statSync(path.join(folder, name)).mtimeMs}))
        .sort((a, b) => b.time - a.time);
      for (const old of kept.slice(kCodeCacheFiles)) {
        fs.rmSync(path.join(folder, old.name), {force: true});
      }
    } catch {
      // A cache that cannot be written costs the next run its compile, nothing more.
    }
  };
  nodeSetTimeout(keepCodeCache, kCodeCacheDelayMs).unref();
}

function start() {
  bundlePath = process.argv[2] ?? '';
  if (!bundlePath) {
    writeError('usage: node scriptHost.js BUNDLE (quillet starts it so)\n');
    exit(2);
  }
  // The bundle is compiled while native still prepares what it sends first.
  let code;
  try {
    code = fs.readFileSync(bundlePath, 'utf8');
  } catch (error) {
    throw new Error(`the bundle ${bundlePath} cannot be read: ${error.message}`);
  }
  if (code.trim() === '') {
    throw new Error(`the bundle ${bundlePath} is empty`);
  }
  const cacheFile = codeCacheFile(process.argv[3], bundlePath);
  const cachedData = readCodeCache(cacheFile);
  const script = new vm.Script(code, {filename: bundlePath, cachedData});
  // The start message comes first, before the bundle can ask for anything.
  while (lines.length === 0) {
    if (!readAvailable(true)) {
      exit(0);
    }
  }
  const [kind, start] = parse(lines.shift());
  if (kind !== 'start' || !start || !Array.isArray(start.remoteModuleConfig)) {
    throw new Error('the first message from native is not the start message');
  }
  global.__fbBatchedBridgeConfig = {remoteModuleConfig: start.remoteModuleConfig};
  Error.stackTraceLimit = 50;

  script.runInThisContext();
  // Promise callbacks and immediates the bundle queued run as the queue is flushed.
  send(['ready', bridge().flushedQueue()]);
  listen();
  if (cacheFile && (!cachedData || script.cachedDataRejected)) {
    keepCodeCacheLater(script, cacheFile);
  }
}

try {
  start();
} catch (error) {
  fail(error);
}
