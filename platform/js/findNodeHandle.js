// The native tag behind a tag, a native view's ref or a mounted class component.
import {HostView} from './HostView.js';
import {reconciler} from './renderer.js';

export function findNodeHandle(target) {
    if (target === null || target === undefined) return null;
    if (typeof target === 'number') return target;
    if (target instanceof HostView) return target.tag;
    let view;
    try {
        view = reconciler.findHostInstance(target);
    } catch {
        throw new TypeError(`findNodeHandle: ${String(target)} is neither a tag, a native view nor a mounted component`);
    }
    return view ? view.tag : null;
}
