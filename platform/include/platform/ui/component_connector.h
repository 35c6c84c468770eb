#pragma once
// The markup layer hands each element with an x:ConnectionId to its component.

#include "platform/object.h"

#include <memory>

namespace platform::ui {

struct IComponentConnector : virtual IInspectable {
    virtual void Connect(int32_t connectionId, std::shared_ptr<IInspectable> const& target) = 0;
};

struct IComponentConnector2 : virtual IInspectable {
    // The binding connector for an element; components without bindings give null.
    virtual std::shared_ptr<IComponentConnector>
    GetBindingConnector(int32_t connectionId, std::shared_ptr<IInspectable> const& target) = 0;
};

} // namespace platform::ui
