// The components a bundle offers native, by the name a root view asks for.
import {createElement} from 'react';
import {renderIntoRoot} from './renderer.js';

const components = new Map();

export const AppRegistry = {
    registerComponent(appKey, getComponent) {
        if (typeof getComponent !== 'function') {
            throw new TypeError(`AppRegistry.registerComponent("${appKey}") needs a function that returns the component`);
        }
        components.set(appKey, getComponent);
        return appKey;
    },
    getAppKeys() {
        return [...components.keys()];
    },
    runApplication(appKey, {initialProps = {}, rootTag}) {
        const getComponent = components.get(appKey);
        if (!getComponent) {
            throw new Error(`"${appKey}" has not been registered. Registered: ${JSON.stringify(this.getAppKeys())}`);
        }
        renderIntoRoot(createElement(getComponent(), initialProps), rootTag);
    },
};
