// Native's messages after init: run a registered component, deliver an event. Anything
// else native sends is a fault in the bridge, and the script stops rather than guess.
import {AppRegistry} from './AppRegistry.js';
import {listen} from './bridge.js';
import {failFatally} from './errors.js';
import {dispatchEvent} from './events.js';
import {reconciler} from './renderer.js';

function excerpt(line) {
    return line.length > 200 ? `${line.slice(0, 200)}…` : line;
}

// View tags are odd from 3 up, so a root tag there could be mistaken for a view.
function isRootTag(tag) {
    return Number.isInteger(tag) && tag > 0 && (tag === 1 || tag % 2 === 0);
}

function run(message, line) {
    const {appKey, initialProps = {}, rootTag} = message;
    if (typeof appKey !== 'string' || !isRootTag(rootTag) || typeof initialProps !== 'object') {
        throw new Error(`malformed run message from native: ${excerpt(line)}`);
    }
    AppRegistry.runApplication(appKey, {initialProps, rootTag});
}

function deliver(message, line) {
    const {tag, name, payload = {}} = message;
    if (!Number.isInteger(tag) || typeof name !== 'string') {
        throw new Error(`malformed event message from native: ${excerpt(line)}`);
    }
    reconciler.batchedUpdates(() => dispatchEvent(tag, name, payload));
}

function handle(line) {
    let message;
    try {
        message = JSON.parse(line);
    } catch (error) {
        throw new Error(`malformed message from native (${error.message}): ${excerpt(line)}`);
    }
    switch (message?.type) {
        case 'run':
            return run(message, line);
        case 'event':
            return deliver(message, line);
        default:
            throw new Error(`unknown message from native: ${excerpt(line)}`);
    }
}

listen(line => {
    try {
        handle(line);
    } catch (error) {
        failFatally(error);
    }
});
