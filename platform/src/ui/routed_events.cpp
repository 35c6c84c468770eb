#include "platform/ui/routed_events.h"

#include "platform/ui/ui_element.h"

namespace platform::ui {

Point PointerPositionArgs::GetPosition(UIElement const* relativeTo) const {
    if (relativeTo == nullptr) {
        return windowPosition_;
    }
    const Point origin = relativeTo->WindowOrigin();
    return {windowPosition_.X - origin.X, windowPosition_.Y - origin.Y};
}

} // namespace platform::ui
