// What a bundle imports as "react-native". Importing it reads native's registry and then
// listens on the bridge.
import './runtime.js';

export {AppRegistry} from './AppRegistry.js';
export {Pressable, Text, TextInput, View} from './components.js';
export {findNodeHandle} from './findNodeHandle.js';
export {NativeModules} from './NativeModules.js';
export {Platform} from './Platform.js';
export {processColor} from './processColor.js';
export {requireNativeComponent} from './requireNativeComponent.js';
export {StyleSheet} from './StyleSheet.js';
export {UIManager} from './UIManager.js';
