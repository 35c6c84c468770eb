/*
 * Draws a view by passing the frame, bounds and clip unchanged to Box.
 */
#include "platform/react/core/react_view.h"

namespace platform::react::core {

void ReactView::DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                         imaging::PixelRect clip) const {
    Box.DrawInto(frame, bounds, clip);
}

} // namespace platform::react::core
