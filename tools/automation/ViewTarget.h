#pragma once
// The view an automation script's "props" and "command" lines go to.

#include "platform/hstring.h"
#include "platform/react/js_value.h"

namespace automation {

struct ViewTarget {
    virtual ~ViewTarget() = default;
    // One property update, an object of property names and values.
    virtual void UpdateProperties(platform::react::JSValue properties) = 0;
    // One view command with its argument array.
    virtual void DispatchCommand(platform::hstring const& name,
                                 platform::react::JSValue arguments) = 0;
};

} // namespace automation
