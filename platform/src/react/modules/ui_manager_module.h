#pragma once
// "UIManager": what React Native's renderer calls to make and arrange views, measure them,
// send them commands and tell native which view answers the pointer; and the view
// configurations of every registered view manager, handed out one class at a time,
// synchronously, as the renderer first meets each class.

#include "platform/react/react_package_builder.h"
#include "react/views/view_registry.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::react::detail {

// Which view answers the pointer, as the script's responder system decided.
struct JSResponder {
    int64_t tag = 0;
    // Native gestures (dragging a scroll view) may not take the pointer from it.
    bool blockNativeResponder = false;
};

struct UIManagerServices {
    ViewRegistry& views;
    ViewRegistry::ManagerLookup managers;
    std::function<std::vector<std::string>()> managerNames;
    JSResponder& responder;
};

ReactModuleProvider UIManagerModule(UIManagerServices services);

} // namespace platform::react::detail
