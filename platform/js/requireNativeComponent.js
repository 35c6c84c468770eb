// A native view manager's name is its host component type, as in React Native.
import {viewManagers} from './nativeRegistry.js';

class InvariantViolation extends Error {}
Object.defineProperty(InvariantViolation.prototype, 'name', {value: 'Invariant Violation'});

export function requireNativeComponent(name) {
    if (!viewManagers.has(name)) {
        throw new InvariantViolation(`requireNativeComponent: "${name}" was not found in the UIManager.`);
    }
    return name;
}
