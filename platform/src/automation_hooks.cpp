/*
 * Keeps one process-wide main loop function behind a mutex, and answers questions about a React
 * host by asking its instance. A host without an instance gives null or false.
 */
#include "platform/automation_hooks.h"

#include "platform/react/react_native_host.h"
#include "react/react_instance.h"

#include <mutex>

namespace platform::hooks {

namespace {

std::mutex mutex;
std::function<int()> mainLoop;

} // namespace

void SetMainLoop(std::function<int()> loop) {
    std::lock_guard lock(mutex);
    mainLoop = std::move(loop);
}

// Returns a copy, so the caller runs the loop after the mutex is released.
std::function<int()> MainLoop() {
    std::lock_guard lock(mutex);
    return mainLoop;
}

std::shared_ptr<IInspectable> ScriptViewOf(react::ReactNativeHost const& host,
                                           hstring const& viewManagerName) {
    return host.instance_ ? host.instance_->FirstViewOf(to_string(viewManagerName)) : nullptr;
}

bool ScriptBusy(react::ReactNativeHost const& host) {
    return host.instance_ && host.instance_->Busy();
}

bool ScriptMidBatch(react::ReactNativeHost const& host) {
    return host.instance_ && host.instance_->MidBatch();
}

// A visible root is not enough: the answer stays false while the instance is busy.
bool ScriptScreenShown(react::ReactNativeHost const& host) {
    return host.instance_ && host.instance_->ShowsARoot() && !host.instance_->Busy();
}

} // namespace platform::hooks
