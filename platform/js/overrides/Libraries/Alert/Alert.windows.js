/**
 * Alert on this platform: React Native's Alert in its iOS form, over the native
 * AlertManager, which draws the dialog in the application's window. Escape closes it as its
 * cancel button would; with none, as a dismissal, which options.onDismiss hears.
 *
 * @flow
 */

import RCTAlertManager from './RCTAlertManager';

type Button = {
  text?: ?string,
  onPress?: ?Function,
  isPreferred?: ?boolean,
  style?: 'default' | 'cancel' | 'destructive',
  ...
};
type Options = {cancelable?: ?boolean, userInterfaceStyle?: string, onDismiss?: ?() => void, ...};

class Alert {
  static alert(title: ?string, message?: ?string, buttons?: Array<Button>, options?: Options): void {
    Alert.prompt(title, message, buttons, 'default', undefined, undefined, options);
  }

  static prompt(
    title: ?string,
    message?: ?string,
    callbackOrButtons?: ?(((text: string) => void) | Array<Button>),
    type?: ?string = 'plain-text',
    defaultValue?: string,
    keyboardType?: string,
    options?: Options,
  ): void {
    let callbacks: Array<?Function> = [];
    const buttons = [];
    let cancelButtonKey;
    let destructiveButtonKey;
    let preferredButtonKey;
    if (typeof callbackOrButtons === 'function') {
      callbacks = [callbackOrButtons];
    } else if (Array.isArray(callbackOrButtons)) {
      callbackOrButtons.forEach((button, index) => {
        callbacks[index] = button.onPress;
        if (button.style === 'cancel') {
          cancelButtonKey = String(index);
        } else if (button.style === 'destructive') {
          destructiveButtonKey = String(index);
        }
        if (button.isPreferred) {
          preferredButtonKey = String(index);
        }
        if (button.text || index < (callbackOrButtons || []).length - 1) {
          buttons.push({[index]: button.text || ''});
        }
      });
    }
    RCTAlertManager.alertWithArgs(
      {
        title: title || '',
        message: message || undefined,
        buttons,
        type: type || undefined,
        defaultValue,
        cancelButtonKey,
        destructiveButtonKey,
        preferredButtonKey,
        keyboardType,
        userInterfaceStyle: options?.userInterfaceStyle || undefined,
      },
      (id, value) => {
        if (id < 0) {
          options?.onDismiss?.();
          return;
        }
        const callback = callbacks[id];
        callback && callback(value);
      },
    );
  }
}

export default Alert;
