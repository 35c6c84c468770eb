// Each native module as the constants native sent for it.
import {moduleConstants} from './nativeRegistry.js';

export const NativeModules = Object.freeze(
    Object.fromEntries(Object.entries(moduleConstants).map(([name, constants]) => [name, Object.freeze(constants)])),
);
