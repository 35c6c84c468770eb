/**
 * Image on this platform is iOS's component over the native ImageLoader module and the
 * RCTImageView view.
 *
 * @flow
 */

export {default} from './Image.ios';
