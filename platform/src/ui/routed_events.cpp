#include "platform/ui/routed_events.h"

#include "platform/ui/element_points.h"
#include "platform/ui/ui_element.h"

#include <cmath>

namespace platform::ui {

Point PointerPositionArgs::GetPosition(UIElement const* relativeTo) const {
    if (relativeTo == nullptr) {
        return windowPosition_;
    }
    // Where the element's transform squashes the plane flat, no point is its own.
    return WindowToLocal(*relativeTo, windowPosition_).value_or(Point{NAN, NAN});
}

} // namespace platform::ui
