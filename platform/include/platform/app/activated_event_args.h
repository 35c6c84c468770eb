#pragma once
// What the system tells an application when it launches or activates it.

#include "platform/hstring.h"
#include "platform/object.h"

namespace platform::app {

enum class ActivationKind {
    Launch = 0,
    Search = 1,
    ShareTarget = 2,
    File = 3,
    Protocol = 4,
    FileOpenPicker = 5,
    FileSavePicker = 6,
    CachedFileUpdater = 7,
    BackgroundTask = 1000
};

enum class ApplicationExecutionState { NotRunning = 0, Running = 1, Suspended = 2, Terminated = 3 };

class ActivatedEventArgs : public Object {
public:
    ActivatedEventArgs(ActivationKind kind, ApplicationExecutionState previousExecutionState)
        : kind_(kind), previousExecutionState_(previousExecutionState) {}

    ActivationKind Kind() const { return kind_; }
    ApplicationExecutionState PreviousExecutionState() const { return previousExecutionState_; }

private:
    ActivationKind kind_;
    ApplicationExecutionState previousExecutionState_;
};

class LaunchActivatedEventArgs final : public ActivatedEventArgs {
public:
    LaunchActivatedEventArgs(hstring arguments, ApplicationExecutionState previousExecutionState)
        : ActivatedEventArgs(ActivationKind::Launch, previousExecutionState),
          arguments_(std::move(arguments)) {}

    // The launch's argument string: the command line after the program's own options.
    hstring const& Arguments() const { return arguments_; }

private:
    hstring arguments_;
};

} // namespace platform::app
