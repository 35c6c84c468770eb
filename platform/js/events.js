// Native events reach the handler props named by the view manager's event types: a direct
// type calls the target's handler, a bubbling type the handlers from the target up to the root.
import {enqueueDelivered, sendMessage} from './bridge.js';
import {reportError} from './errors.js';
import {liveViews} from './liveViews.js';
import {reportEvents, viewManagers} from './nativeRegistry.js';

function receiversOf(target, type) {
    if (!type.bubbles) return [target];
    const path = [];
    for (let view = target; view.viewName !== null; view = view.parent) path.push(view);
    return path;
}

// Returns without a word for a view already removed: its event crossed the removal.
export function dispatchEvent(tag, name, nativeEvent) {
    const target = liveViews.get(tag);
    if (!target) return;
    const type = viewManagers.get(target.viewName).eventTypes.get(name);
    if (!type) throw new Error(`view manager "${target.viewName}" exports no event "${name}"`);
    for (const view of receiversOf(target, type)) {
        const handler = view.props[type.handler];
        if (typeof handler !== 'function') continue;
        let failure = null;
        try {
            handler({nativeEvent, target: tag, currentTarget: view.tag, type: name});
        } catch (error) {
            failure = error;
        }
        if (reportEvents) enqueueDelivered({type: 'delivered', handler: type.handler, tag: view.tag, nativeEvent});
        if (failure !== null) reportError(failure);
    }
}
