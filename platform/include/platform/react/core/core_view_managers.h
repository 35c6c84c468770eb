#pragma once
// The platform's own view managers, which every script host registers before any
// package's: "RCTView" (View, and the box under Pressable), "RCTText" (Text),
// "RCTRawText" (the strings inside a Text) and "RCTTextInput" (TextInput).

#include "platform/react/view_manager.h"

#include <memory>
#include <vector>

namespace platform::react::core {

std::vector<std::shared_ptr<IViewManager>> CoreViewManagers();

} // namespace platform::react::core
