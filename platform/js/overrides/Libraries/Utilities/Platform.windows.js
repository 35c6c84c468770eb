/**
 * Platform for "windows": this platform's desktop. Its constants are the native
 * PlatformConstants module's, read once, when first asked for.
 *
 * @flow strict-local
 */

import type {PlatformSelectSpec} from './PlatformTypes';

import * as TurboModuleRegistry from '../TurboModule/TurboModuleRegistry';

type Constants = {
  isTesting: boolean,
  isDisableAnimations?: boolean,
  reactNativeVersion: {major: number, minor: number, patch: number, prerelease: ?string},
  osVersion: string,
  ...
};

let constants: ?Constants = null;

const Platform = {
  __constants: null,
  OS: 'windows',
  get Version(): string {
    return this.constants.osVersion;
  },
  get constants(): Constants {
    if (constants == null) {
      constants = TurboModuleRegistry.getEnforcing<$FlowFixMe>('PlatformConstants').getConstants();
    }
    return constants;
  },
  get isPad(): boolean {
    return false;
  },
  get isTV(): boolean {
    return false;
  },
  get isVision(): boolean {
    return false;
  },
  get isMacCatalyst(): boolean {
    return false;
  },
  get isTesting(): boolean {
    return __DEV__ ? this.constants.isTesting : false;
  },
  get isDisableAnimations(): boolean {
    return this.constants.isDisableAnimations ?? this.isTesting;
  },
  select<T>(choices: PlatformSelectSpec<T>): T {
    // $FlowFixMe[incompatible-return]
    return 'windows' in choices
      ? choices.windows
      : 'native' in choices
        ? choices.native
        : choices.default;
  },
};

export default Platform;
