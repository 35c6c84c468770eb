#pragma once
// Draws a bitmap scaled to fill a rectangle of a frame, each axis on its own. Shrinking
// averages the whole source area a target pixel covers (a box filter: fine print turns
// grey instead of breaking into moiré, as point sampling would); enlarging interpolates
// between the four nearest source pixels (bilinear). At the bitmap's own size it is a
// plain copy. An opaque source (Bgrx8) replaces what lies below it; a premultiplied one
// is laid over it.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"

namespace platform::imaging {

// `destination` is where the whole of `source` lands in `target` and may reach past its
// edges; only its part inside `clip` and inside `target` is drawn.
void DrawScaled(PixelBuffer const& source, PixelRect destination, PixelRect clip,
                PixelBuffer& target);

} // namespace platform::imaging
