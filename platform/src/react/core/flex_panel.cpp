/*
 * Measures and arranges each framework element child in the rectangle held by its flex frame, or
 * over the whole panel when it has no frame. The panel asks for all the space it is offered, and
 * other kinds of children are skipped.
 */
#include "platform/react/core/flex_panel.h"

namespace platform::react::core {

ui::Size FlexPanel::MeasureOverride(ui::Size available) {
    for (auto const& child : Children()) {
        if (auto element = std::dynamic_pointer_cast<ui::FrameworkElement>(child)) {
            auto const& frame = element->FlexFrame();
            element->Measure(frame ? ui::Size{frame->Width, frame->Height} : available);
        }
    }
    return available;
}

void FlexPanel::ArrangeOverride(ui::Size finalSize) {
    for (auto const& child : Children()) {
        if (auto element = std::dynamic_pointer_cast<ui::FrameworkElement>(child)) {
            auto const& frame = element->FlexFrame();
            element->Arrange(frame ? *frame : ui::Rect{0, 0, finalSize.Width, finalSize.Height});
        }
    }
}

} // namespace platform::react::core
