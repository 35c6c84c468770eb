#pragma once
// What the system tells an application when it launches or activates it.

#include "platform/hstring.h"
#include "platform/object.h"

#include <vector>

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

// A file activation: the files the system was asked to open with the application,
// each as its absolute path.
class FileActivatedEventArgs final : public ActivatedEventArgs {
public:
    FileActivatedEventArgs(std::vector<hstring> filePaths,
                           ApplicationExecutionState previousExecutionState)
        : ActivatedEventArgs(ActivationKind::File, previousExecutionState),
          filePaths_(std::move(filePaths)) {}

    std::vector<hstring> const& FilePaths() const { return filePaths_; }

private:
    std::vector<hstring> filePaths_;
};

} // namespace platform::app
