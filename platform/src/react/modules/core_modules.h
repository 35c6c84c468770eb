#pragma once
// The native modules React Native's own JavaScript needs of every platform, beside the
// UIManager and Timing: the device's and the platform's constants, the application's
// state, appearance, direction and accessibility, the script's errors and source, the
// developer settings, and how the application was launched (QuilletLaunch). Each does what this
// platform has to do for it; where the desktop has nothing to offer (a status bar, a screen
// reader), it says so truthfully.

#include "native_module_registry.h"
#include "react/bridge/bridge_message.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::react::detail {

struct CoreModuleServices {
    // The bundle's own URL ("file:///.../index.windows.bundle"): assets lie beside it.
    std::string scriptUrl;
    // An error the script reported through ExceptionsManager.
    std::function<void(ScriptFailure const& failure, bool fatal)> reportError;
    // DevSettings.reload: the script is to run again.
    std::function<void()> reload;
};

std::vector<NativeModuleRegistry::Registration> CoreModules(CoreModuleServices services);

} // namespace platform::react::detail
