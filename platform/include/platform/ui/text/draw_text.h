#pragma once
// Draws a laid-out paragraph into an opaque frame: each glyph's anti-aliased coverage
// blends the span's colour (and its alpha) over what is there. Glyph positions are
// snapped to whole pixels. Underlines are drawn under the glyphs and line-throughs over
// them, as whole rows of pixels in their colour.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text/text_layout.h"

namespace platform::ui::text {

// `origin`: where the paragraph's top left lands in the frame, in its pixels. At `scale`
// (device pixels a layout unit) the layout's positions are that many times as far apart
// and its glyphs are rasterised at that many times their size: sharp, not enlarged.
// Nothing outside `clip` or the frame is touched. Fails as Font::Rasterize does.
void DrawText(TextLayout const& layout, ui::Point origin, imaging::PixelRect clip,
              imaging::PixelBuffer& frame, double scale = 1);

} // namespace platform::ui::text
