/**
 * A desktop has no back button: as on iOS, listeners are kept and never called, and
 * exitApp does nothing.
 *
 * @flow strict-local
 */

export {default} from './BackHandler.ios';
