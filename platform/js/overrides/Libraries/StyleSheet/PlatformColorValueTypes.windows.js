/**
 * PlatformColor and DynamicColorIOS values take the iOS form ({semantic: [names]},
 * {dynamic: {...}}), which the native side resolves.
 *
 * @flow strict-local
 */

export * from './PlatformColorValueTypes.ios';
