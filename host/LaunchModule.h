#pragma once
// The native module "QuilletLaunch": how the application was started, for its script.
// Constants: "arguments", the argument string MainPage was shown with (the launch's, or
// the file a file activation opened; empty after any other activation), and
// "workingDirectory", the folder quillet started in, against which a relative path
// among the arguments is meant.

#include "platform/react/react_package_builder.h"

namespace Quillet {

platform::react::ReactModuleProvider LaunchModule();

} // namespace Quillet
