// What native registered, from the first bridge message: the view managers the script may
// create and the constants of its modules. Read before any of the bundle's own code runs.
import {readFirstLine} from './bridge.js';
import {failFatally} from './errors.js';

function isObject(value) {
    return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function objectField(owner, key, where) {
    const value = owner[key] ?? {};
    if (!isObject(value)) throw new Error(`init message: ${where}.${key} must be an object`);
    return value;
}

// Native event name → how the script names its handlers.
function eventTypesOf(manager, where) {
    const types = new Map();
    for (const [kind, bubbles] of [['bubblingEventTypes', true], ['directEventTypes', false]]) {
        for (const [name, entry] of Object.entries(objectField(manager, kind, where))) {
            const handler = entry?.registrationName ?? entry?.phasedRegistrationNames?.bubbled;
            if (typeof handler !== 'string') {
                throw new Error(`init message: ${where}.${kind}.${name} names no handler`);
            }
            types.set(name, {bubbles, handler});
        }
    }
    return types;
}

function viewManagerOf(name, manager) {
    const where = `viewManagers.${name}`;
    if (!isObject(manager)) throw new Error(`init message: ${where} must be an object`);
    const commands = manager.commands ?? [];
    if (!Array.isArray(commands) || !commands.every(command => typeof command === 'string')) {
        throw new Error(`init message: ${where}.commands must be a list of names`);
    }
    return {
        name,
        nativeProps: objectField(manager, 'nativeProps', where),
        commands,
        bubblingEventTypes: objectField(manager, 'bubblingEventTypes', where),
        directEventTypes: objectField(manager, 'directEventTypes', where),
        constants: objectField(manager, 'constants', where),
        eventTypes: eventTypesOf(manager, where),
    };
}

function parseInit(line) {
    let message;
    try {
        message = JSON.parse(line);
    } catch (error) {
        throw new Error(`malformed init message from native (${error.message}): ${line.slice(0, 200)}`);
    }
    if (!isObject(message) || message.type !== 'init') {
        throw new Error(`the first message from native must be "init": ${line.slice(0, 200)}`);
    }
    const managers = objectField(message, 'viewManagers', 'init');
    return {
        viewManagers: new Map(Object.entries(managers).map(([name, manager]) => [name, viewManagerOf(name, manager)])),
        modules: objectField(message, 'modules', 'init'),
        reportEvents: message.reportEvents === true,
    };
}

function readInit() {
    const line = readFirstLine();
    if (line === null) process.exit(0);
    try {
        return parseInit(line);
    } catch (error) {
        failFatally(error);
    }
}

const init = readInit();

export const viewManagers = init.viewManagers;
export const moduleConstants = init.modules;
export const reportEvents = init.reportEvents;
