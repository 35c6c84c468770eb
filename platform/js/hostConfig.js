// React's mutations as bridge ops. Within one commit native receives creates and updates
// in commit order, then each changed parent's full child list, then the removals, so that
// a removed view is never in a list it is sent afterwards.
import {DefaultEventPriority} from 'react-reconciler/constants.js';
import {enqueueOp} from './bridge.js';
import {HostView} from './HostView.js';
import {liveViews} from './liveViews.js';
import {changedNativeProps, nativePropsOf} from './nativeProps.js';
import {viewManagers} from './nativeRegistry.js';

// Views take odd tags from 3 upward; root tags are native's and never among them.
let lastTag = 1;

const insideText = {insideText: true};
const outsideText = {insideText: false};

const changedParents = new Set();
const removedViews = [];

function managerOf(type) {
    const manager = viewManagers.get(type);
    if (!manager) {
        throw new Error(`"${type}" is not a view manager native registered. Registered: ${JSON.stringify([...viewManagers.keys()])}`);
    }
    return manager;
}

function create(view) {
    if (view.created) return;
    view.created = true;
    liveViews.set(view.tag, view);
    enqueueOp({op: 'create', tag: view.tag, view: view.viewName, props: view.nativeProps});
    for (const child of view.children) create(child);
    if (view.children.length > 0) {
        enqueueOp({op: 'setChildren', tag: view.tag, children: view.children.map(child => child.tag)});
    }
}

function place(parent, child, before) {
    const siblings = parent.children;
    const current = siblings.indexOf(child);
    if (current >= 0) siblings.splice(current, 1);
    const index = before ? siblings.indexOf(before) : -1;
    if (index >= 0) siblings.splice(index, 0, child);
    else siblings.push(child);
    child.parent = parent;
    create(child);
    changedParents.add(parent);
}

function detach(parent, child) {
    parent.children.splice(parent.children.indexOf(child), 1);
    child.parent = null;
    changedParents.add(parent);
    removedViews.push(child);
}

function forget(view) {
    view.removed = true;
    liveViews.delete(view.tag);
    for (const child of view.children) forget(child);
}

export const hostConfig = {
    supportsMutation: true,
    supportsPersistence: false,
    supportsHydration: false,
    isPrimaryRenderer: true,
    supportsMicrotasks: true,
    scheduleMicrotask: queueMicrotask,
    scheduleTimeout: setTimeout,
    cancelTimeout: clearTimeout,
    noTimeout: -1,

    // Whether the views being made are inside a Text, where strings are allowed.
    getRootHostContext() {
        return outsideText;
    },
    getChildHostContext(parentContext, type) {
        return type === 'RCTText' ? insideText : outsideText;
    },
    getCurrentEventPriority() {
        return DefaultEventPriority;
    },
    getPublicInstance(view) {
        return view;
    },
    getInstanceFromNode() {
        return null;
    },
    shouldSetTextContent() {
        return false;
    },

    createInstance(type, props) {
        const manager = managerOf(type);
        lastTag += 2;
        return new HostView(lastTag, type, props, nativePropsOf(props, manager.nativeProps));
    },
    createTextInstance(text, root, hostContext) {
        if (hostContext !== insideText) {
            throw new Error(`Text strings must be rendered within a <Text> component: ${JSON.stringify(text)}`);
        }
        lastTag += 2;
        return new HostView(lastTag, 'RCTRawText', {text}, {text});
    },
    commitTextUpdate(textInstance, oldText, newText) {
        textInstance.props = {text: newText};
        textInstance.nativeProps = {text: newText};
        enqueueOp({op: 'update', tag: textInstance.tag, props: {text: newText}});
    },
    resetTextContent() {},
    appendInitialChild(parent, child) {
        parent.children.push(child);
        child.parent = parent;
    },
    finalizeInitialChildren() {
        return false;
    },

    // A payload for any new props object, so that handlers always come from the latest render.
    prepareUpdate(view, type, oldProps, newProps) {
        const next = nativePropsOf(newProps, managerOf(type).nativeProps);
        return {next, changes: changedNativeProps(view.nativeProps, next)};
    },
    commitUpdate(view, {next, changes}, type, oldProps, newProps) {
        view.props = newProps;
        view.nativeProps = next;
        if (changes) enqueueOp({op: 'update', tag: view.tag, props: changes});
    },

    appendChild(parent, child) {
        place(parent, child, null);
    },
    appendChildToContainer(root, child) {
        place(root, child, null);
    },
    insertBefore(parent, child, before) {
        place(parent, child, before);
    },
    insertInContainerBefore(root, child, before) {
        place(root, child, before);
    },
    removeChild(parent, child) {
        detach(parent, child);
    },
    removeChildFromContainer(root, child) {
        detach(root, child);
    },
    clearContainer(root) {
        for (const child of [...root.children]) detach(root, child);
    },

    prepareForCommit() {
        return null;
    },
    resetAfterCommit() {
        for (const view of removedViews) forget(view);
        for (const parent of changedParents) {
            if (!parent.removed) {
                enqueueOp({op: 'setChildren', tag: parent.tag, children: parent.children.map(child => child.tag)});
            }
        }
        for (const view of removedViews) enqueueOp({op: 'remove', tag: view.tag});
        changedParents.clear();
        removedViews.length = 0;
    },
    preparePortalMount() {},
    // The commit that removed the view has already forgotten it.
    detachDeletedInstance() {},
};
