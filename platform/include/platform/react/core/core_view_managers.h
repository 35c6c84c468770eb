#pragma once
// The platform's own view managers, which every script host registers before any
// package's, under the names React Native's own JavaScript makes views by: "RCTView"
// (View, and the box under Pressable and the touchables), "RCTText" (Text),
// "RCTVirtualText" (a Text inside a Text), "RCTRawText" (the strings inside a Text),
// "RCTSinglelineTextInputView" and "RCTMultilineTextInputView" (TextInput), "RCTScrollView"
// and "RCTScrollContentView" (ScrollView and the lists), "RCTSwitch" (Switch) and
// "RCTActivityIndicatorView" (ActivityIndicator).

#include "platform/react/view_manager.h"

#include <memory>
#include <vector>

namespace platform::react::core {

std::vector<std::shared_ptr<IViewManager>> CoreViewManagers();

} // namespace platform::react::core
