// React's reconciler over the host config. Legacy roots render synchronously, so one
// native message gives one deterministic set of ops.
import Reconciler from 'react-reconciler';
import {LegacyRoot} from 'react-reconciler/constants.js';
import {reportError} from './errors.js';
import {hostConfig} from './hostConfig.js';
import {HostView} from './HostView.js';

export const reconciler = Reconciler(hostConfig);

const roots = new Map();

export function renderIntoRoot(element, rootTag) {
    let root = roots.get(rootTag);
    if (!root) {
        root = reconciler.createContainer(new HostView(rootTag, null, null, null), LegacyRoot, null, false, null, '', reportError, null);
        roots.set(rootTag, root);
    }
    reconciler.updateContainer(element, root, null, null);
}
