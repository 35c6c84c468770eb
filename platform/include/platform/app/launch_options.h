#pragma once
// How the process was started, as the program's entry tells the platform before it
// starts the application: the kind of activation and its arguments.

#include "platform/app/activated_event_args.h"
#include "platform/hstring.h"

#include <vector>

namespace platform::app {

struct LaunchOptions {
    ActivationKind kind = ActivationKind::Launch;
    // The launch's argument string.
    hstring arguments;
    // The files a file activation opens, each an absolute path.
    std::vector<hstring> files;
    // The folder the process was started in, against which the script resolves a
    // relative path among the arguments; empty when it no longer exists.
    hstring workingDirectory;
    // Turns the script host's developer-time switches on, whatever the application set.
    bool developerMode = false;
    // Draws into memory only, even where a display could show a window.
    bool headless = false;
};

void SetLaunchOptions(LaunchOptions options);
LaunchOptions const& GetLaunchOptions();

} // namespace platform::app
