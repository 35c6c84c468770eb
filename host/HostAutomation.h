#pragma once
// quillet --automation: the automation language against the running application. Its
// "props" and "command" lines go to a viewer made through the script host's registered
// "Vellum" view manager and shown in the root view, as a script would mount one; the
// events views send to the script are printed.

#include <chrono>
#include <string>

namespace Quillet {

// Runs the script at `scriptPath` ("-": standard input) on the UI thread; the result
// is the exit status (0 done, 1 a line failed).
int RunAutomation(std::string const& scriptPath, std::chrono::milliseconds eventTimeout);

} // namespace Quillet
