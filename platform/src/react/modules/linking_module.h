#pragma once
// React Native's LinkingManager: Linking.openURL hands a web or mail address to the
// desktop's opener (xdg-open, found on the PATH), and canOpenURL says whether it would.
// Only http, https and mailto addresses are opened: an address from a document could
// otherwise name a local file or program for the opener to start.

#include "platform/react/react_package_builder.h"

namespace platform::react::detail {

ReactModuleProvider LinkingModule();

} // namespace platform::react::detail
