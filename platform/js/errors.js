// Script errors go to native as messages; native decides how to show them.
import {flushOps, sendMessage} from './bridge.js';

function describe(error) {
    if (error instanceof Error) return {message: String(error.message), stack: String(error.stack ?? '')};
    return {message: String(error), stack: ''};
}

export function reportError(error) {
    sendMessage({type: 'error', ...describe(error), fatal: false});
}

let failing = false;

// Whatever React committed before the failure still reaches native ahead of the error.
export function failFatally(error) {
    if (failing) return;
    failing = true;
    try {
        flushOps();
    } finally {
        sendMessage({type: 'error', ...describe(error), fatal: true});
        process.exit(1);
    }
}

process.on('uncaughtException', failFatally);
process.on('unhandledRejection', failFatally);
