/*
 * Paints a view as its box alone, handing frame, bounds, clip and scale on unchanged.
 */
#include "platform/react/core/react_view.h"

namespace platform::react::core {

void ReactView::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                      imaging::PixelRect clip, double scale) const {
    Box.DrawInto(frame, bounds, clip, scale);
}

} // namespace platform::react::core
