#pragma once
// The platform's own views beyond View, Text and TextInput, each a view kind
// (platform/react/view_kind.h).

#include "platform/react/view_kind.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::react::core {

using Props = PropertyList;
using CoreKind = ViewKind;

inline Props ViewProps() {
    return CommonViewProps();
}

// The kinds beside View, Text and TextInput, each with the view's properties added.
// "RCTScrollView" (ScrollView, and the lists built on it; its content is a View).
CoreKind ScrollViewKind(Props const& viewProps);
// "RCTSwitch" (Switch).
CoreKind SwitchKind(Props const& viewProps);
// "RCTActivityIndicatorView" (ActivityIndicator).
CoreKind ActivityIndicatorKind(Props const& viewProps);
// "RCTImageView" (Image, ImageBackground).
CoreKind ImageKind(Props const& viewProps);
// "RCTModalHostView" (Modal).
CoreKind ModalKind(Props const& viewProps);

} // namespace platform::react::core
