/*
 * Holds one LaunchOptions for the whole process; a reference from GetLaunchOptions shows whatever
 * SetLaunchOptions stores later.
 */
#include "platform/app/launch_options.h"

namespace platform::app {

namespace {
LaunchOptions& Options() {
    static LaunchOptions options;
    return options;
}
} // namespace

void SetLaunchOptions(LaunchOptions options) {
    Options() = std::move(options);
}

LaunchOptions const& GetLaunchOptions() {
    return Options();
}

} // namespace platform::app
