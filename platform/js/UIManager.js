// The view managers native registered, and their commands.
import {enqueueOp} from './bridge.js';
import {findNodeHandle} from './findNodeHandle.js';
import {liveViews} from './liveViews.js';
import {viewManagers} from './nativeRegistry.js';

// Constants sit at the top level of a view manager's config, beside what React Native puts there.
function configOf(manager) {
    return Object.freeze({
        ...manager.constants,
        NativeProps: manager.nativeProps,
        Commands: Object.fromEntries(manager.commands.map(command => [command, command])),
        bubblingEventTypes: manager.bubblingEventTypes,
        directEventTypes: manager.directEventTypes,
    });
}

const configs = new Map([...viewManagers].map(([name, manager]) => [name, configOf(manager)]));

export const UIManager = {
    getViewManagerConfig(name) {
        return configs.get(name) ?? null;
    },
    // Goes out in the current batch, after the ops made before it.
    dispatchViewManagerCommand(viewOrTag, command, args = []) {
        const tag = findNodeHandle(viewOrTag);
        const view = liveViews.get(tag);
        if (!view) throw new Error(`dispatchViewManagerCommand: no native view with tag ${tag}`);
        if (!viewManagers.get(view.viewName).commands.includes(command)) {
            throw new Error(`dispatchViewManagerCommand: view manager "${view.viewName}" has no command "${command}"`);
        }
        if (!Array.isArray(args)) throw new TypeError('dispatchViewManagerCommand: arguments must be an array');
        enqueueOp({op: 'command', tag, command, args});
    },
};
