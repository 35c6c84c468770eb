/**
 * Alerts reach the native AlertManager module as they do on iOS.
 *
 * @flow strict-local
 */

export {default} from './RCTAlertManager.ios';
