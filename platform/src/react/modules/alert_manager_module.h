#pragma once
// "AlertManager": Alert.alert and Alert.prompt in React Native's iOS form (alertWithArgs with
// the title, message, buttons by key, the cancel and preferred keys, a prompt's type and
// default text), each shown as a dialog drawn in the application's window, one at a time
// in the order asked. The script's callback hears the key of the button chosen (as a
// number) and the prompt's text, or -1 when the dialog was dismissed without a button.

#include "platform/react/react_package_builder.h"

namespace platform::react::detail {

ReactModuleProvider AlertManagerModule();

} // namespace platform::react::detail
