#pragma once
// Hands a file or an address to the desktop's opener (xdg-open), as a program with it as its
// one argument: no shell reads it. The opener is waited for away from the UI thread; `done`
// runs on the calling UI thread with an empty text when it started what opens it, else with
// why not.

#include <functional>
#include <string>

namespace platform::app {

void LaunchWithDesktop(std::string const& target,
                       std::function<void(std::string const& error)> done);

} // namespace platform::app
