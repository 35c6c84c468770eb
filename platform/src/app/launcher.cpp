/*
 * Hands a target to xdg-open and reports through `done`, with an empty string for success and a
 * message otherwise. The target is passed as one argument without a shell, and the wait for the
 * program happens in the background.
 */
#include "platform/app/launcher.h"

#include "platform/dispatcher.h"

#include <memory>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform::app {

void LaunchWithDesktop(std::string const& target,
                       std::function<void(std::string const& error)> done) {
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        // When the program cannot start, `done` runs here, before this function returns.
        done("nothing can open '" + target + "': xdg-open cannot be started");
        return;
    }
    // Shared by the two callbacks below, which outlive this call: the first stores the exit
    // status, the second reads it.
    auto status = std::make_shared<int>(0);
    Dispatcher::RequireCurrent().RunInBackground(
        [pid, status] {
            while (waitpid(pid, status.get(), 0) < 0 && errno == EINTR) {
            }
        },
        [status, target, done = std::move(done)] {
            if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) {
                done({});
                return;
            }
            // xdg-open's own codes.
            const int code = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
            // A program ended by a signal has no exit code and is reported as -1, through the last
            // message.
            done(code == 2   ? "the desktop cannot find '" + target + "'"
                 : code == 3 ? "no application on this desktop opens '" + target + "'"
                             : "the desktop could not open '" + target + "' (xdg-open ended with " +
                                   std::to_string(code) + ")");
        });
}

} // namespace platform::app
