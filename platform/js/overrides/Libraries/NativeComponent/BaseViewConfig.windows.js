/**
 * The base view configuration a component falls back to when the native side declares
 * none for it, and the one Text always uses: iOS's, with `onLayout` sent to native on
 * this platform too (iOS leaves event handlers out of what it sends), so that a Text with
 * onLayout hears of its layout. The native side declares every other component itself.
 *
 * @flow strict-local
 */

import type {PartialViewConfigWithoutName} from './PlatformBaseViewConfig';

import BaseViewConfigIOS from './BaseViewConfig.ios';

const BaseViewConfig: PartialViewConfigWithoutName = {
  ...BaseViewConfigIOS,
  validAttributes: {
    ...BaseViewConfigIOS.validAttributes,
    onLayout: true,
  },
};

export default BaseViewConfig;
