#pragma once
// "NativeAnimatedModule": React Native's animations run natively (useNativeDriver: true),
// as the touchables' press feedback does. The script describes a graph of animated nodes
// (values, interpolations, arithmetic, transforms, styles, props) and connects props nodes
// to views; animations (timing frames, springs, decay) move values on the frames of a
// 60 Hz clock, and every view whose props change is updated directly, without the script.
// A view's events can drive values too (Animated.event with the native driver). The clock
// runs only while an animation does.

#include "platform/react/react_package_builder.h"
#include "react/views/view_registry.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::react::detail {

class NativeAnimated;

// Views are updated through `views`. `events` gives the module a view's events, before the
// script hears of them, by calling the function it is handed with the view's tag, the
// event's name ("topScroll") and its payload.
ReactModuleProvider NativeAnimatedModule(
    ViewRegistry& views,
    std::function<void(std::function<void(int64_t, std::string const&, JSValue const&)>)> events);

} // namespace platform::react::detail
