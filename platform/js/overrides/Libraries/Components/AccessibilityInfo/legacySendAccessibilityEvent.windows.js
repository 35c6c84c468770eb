/**
 * Accessibility focus goes through the AccessibilityManager module, as on iOS, whose
 * other calls AccessibilityInfo makes on this platform too.
 *
 * @flow strict-local
 */

export {default} from './legacySendAccessibilityEvent.ios';
