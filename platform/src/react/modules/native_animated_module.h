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

// What the module gives the instance that made it, once it is made.
struct NativeAnimatedHooks {
    // A view's event, before the script hears of it: its tag, its name ("topScroll") and its
    // payload.
    std::function<void(int64_t, std::string const&, JSValue const&)> viewEvent;
    // Whether an animation that comes to an end runs (one that loops for ever does not
    // count): what is on screen is still moving towards where it will rest.
    std::function<bool()> animating;
};

// Views are updated through `views`; `made` is handed the module's hooks.
ReactModuleProvider NativeAnimatedModule(ViewRegistry& views,
                                         std::function<void(NativeAnimatedHooks)> made);

} // namespace platform::react::detail
