// Native events reach the handler props named by the view manager's event types. Bubbling
// types go through the capture handlers root-first, then the bubble handlers target-first.
import {sendMessage} from './bridge.js';
import {reportError} from './errors.js';
import {liveViews} from './liveViews.js';
import {reportEvents, viewManagers} from './nativeRegistry.js';

function listenersFor(target, type) {
    if (!type.bubbles) return [[target, type.bubbled]];
    const path = [];
    for (let view = target; view && view.viewName !== null; view = view.parent) path.push(view);
    const capturing = type.captured ? [...path].reverse().map(view => [view, type.captured]) : [];
    return [...capturing, ...path.map(view => [view, type.bubbled])];
}

// Returns without a word for a view already removed: its event crossed the removal.
export function dispatchEvent(tag, name, nativeEvent) {
    const target = liveViews.get(tag);
    if (!target) return;
    const type = viewManagers.get(target.viewName).eventTypes.get(name);
    if (!type) throw new Error(`view manager "${target.viewName}" exports no event "${name}"`);
    let stopped = false;
    for (const [view, handlerName] of listenersFor(target, type)) {
        const handler = view.props[handlerName];
        if (typeof handler !== 'function') continue;
        const event = {
            nativeEvent,
            target: tag,
            currentTarget: view.tag,
            type: name,
            stopPropagation() {
                stopped = true;
            },
        };
        let failure = null;
        try {
            handler(event);
        } catch (error) {
            failure = error;
        }
        if (reportEvents) sendMessage({type: 'delivered', handler: handlerName, tag: view.tag, nativeEvent});
        if (failure !== null) reportError(failure);
        if (stopped) break;
    }
}
