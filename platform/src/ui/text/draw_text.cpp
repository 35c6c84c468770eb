/*
 * Paints a finished text layout into a pixel buffer in software. DrawText narrows the clip to the
 * frame, then makes three passes: underlines, glyphs, line-throughs. Each shape is snapped to
 * whole pixels and intersected with the clip, and Blend or Fill then mixes it in without bounds
 * checks of its own, relying on that intersection.
 */
#include "platform/ui/text/draw_text.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::text {

namespace {

// Rounds halves upward on both sides of zero: 2.5 gives 3 and -1.5 gives -1. Values at or past the
// limit are clamped because converting a double that int32_t cannot hold is undefined; NaN fails
// the comparison and becomes the positive limit.
int32_t Snap(double coordinate) {
    constexpr double limit = 1 << 30;
    if (!(std::abs(coordinate) < limit)) {
        return coordinate < 0 ? -int32_t(limit) : int32_t(limit);
    }
    return static_cast<int32_t>(std::floor(coordinate + 0.5));
}

// Adding 127 rounds the division to the nearest value. Alpha 0 returns `below` and 255 returns
// `colour` exactly; 255 over 0 at alpha 128 gives 32767 / 255 = 128.
uint8_t Mix(uint32_t colour, uint32_t below, uint32_t alpha) {
    return static_cast<uint8_t>((colour * alpha + below * (255 - alpha) + 127) / 255);
}

// `area` lies inside the frame; (`x`, `y`) is where the bitmap's top left lands.
void Blend(GlyphBitmap const& bitmap, int32_t x, int32_t y, imaging::PixelRect area,
           ui::Color color, imaging::PixelBuffer& frame) {
    for (int32_t row = area.Y; row < area.Bottom(); ++row) {
        // Coverage holds one byte a pixel, Width bytes a row. `area` must also lie within the
        // bitmap as placed at (`x`, `y`), or row - y and column - x would index outside it.
        uint8_t const* coverage = bitmap.Coverage.data() + size_t(row - y) * bitmap.Width;
        uint8_t* pixel = frame.Bytes.data() + size_t(row) * frame.Stride() + size_t(area.X) * 4;
        for (int32_t column = area.X; column < area.Right(); ++column, pixel += 4) {
            const uint32_t alpha = (uint32_t(coverage[column - x]) * color.A + 127) / 255;
            if (alpha == 0) {
                continue;
            }
            // Bytes run blue, green, red, alpha. Mixing in 255 for the last one makes the pixel
            // more opaque by the share that is painted.
            pixel[0] = Mix(color.B, pixel[0], alpha);
            pixel[1] = Mix(color.G, pixel[1], alpha);
            pixel[2] = Mix(color.R, pixel[2], alpha);
            pixel[3] = Mix(255, pixel[3], alpha);
        }
    }
}

// `area` lies inside the frame.
void Fill(imaging::PixelRect area, ui::Color color, imaging::PixelBuffer& frame) {
    for (int32_t row = area.Y; row < area.Bottom(); ++row) {
        uint8_t* pixel = frame.Bytes.data() + size_t(row) * frame.Stride() + size_t(area.X) * 4;
        for (int32_t column = area.X; column < area.Right(); ++column, pixel += 4) {
            pixel[0] = Mix(color.B, pixel[0], color.A);
            pixel[1] = Mix(color.G, pixel[1], color.A);
            pixel[2] = Mix(color.R, pixel[2], color.A);
            pixel[3] = Mix(255, pixel[3], color.A);
        }
    }
}

} // namespace

// `origin` and `clip` are in frame pixels; only the layout's own coordinates are multiplied by
// `scale`.
void DrawText(TextLayout const& layout, ui::Point origin, imaging::PixelRect clip,
              imaging::PixelBuffer& frame, double scale) {
    clip = imaging::Intersect(clip, {0, 0, int32_t(frame.Width), int32_t(frame.Height)});
    if (clip.IsEmpty()) {
        return;
    }
    // Underlines lie under the glyphs, line-throughs over them.
    auto strokes = [&](TextDecoration kind) {
        for (auto const& stroke : layout.Decorations()) {
            TextSpan const& span = layout.Spans()[stroke.Span];
            const ui::Color color = span.DecorationColor.value_or(span.Color);
            if (stroke.Kind != kind || color.A == 0) {
                continue;
            }
            const int32_t left = Snap(origin.X + stroke.X * scale);
            const int32_t top = Snap(origin.Y + stroke.Y * scale);
            // The width is the snapped right edge less the snapped left, so strokes that share an
            // edge meet without gap or overlap: 10.4 to 20.6 covers pixels 10 to 20, and the next
            // starts at 21. A thin stroke keeps at least one pixel of height.
            const imaging::PixelRect area = imaging::Intersect(
                clip, {left, top, Snap(origin.X + (stroke.X + stroke.Width) * scale) - left,
                       std::max(1, Snap(stroke.Thickness * scale))});
            if (!area.IsEmpty()) {
                Fill(area, color, frame);
            }
        }
    };
    strokes(TextDecoration::Underline);
    for (auto const& glyph : layout.Glyphs()) {
        TextSpan const& span = layout.Spans()[glyph.Span];
        // Skips the glyphs only; a decoration with a colour of its own is still drawn for such a
        // span.
        if (span.Color.A == 0) {
            continue;
        }
        // The layout allows no size past the largest a font takes; the scale may reach past it.
        const auto bitmap =
            layout.FontOf(glyph.Span)
                .Rasterize(glyph.Glyph, std::min(span.FontSize * scale, Font::kMaxSize));
        // The pen position is snapped before the bitmap's offsets are added, so glyphs on one
        // baseline stay on the same pixel row. Top is subtracted because it counts upwards while
        // frame rows count down.
        const int32_t x = Snap(origin.X + glyph.X * scale) + bitmap->Left;
        const int32_t y = Snap(origin.Y + glyph.Y * scale) - bitmap->Top;
        const imaging::PixelRect area =
            imaging::Intersect(clip, {x, y, int32_t(bitmap->Width), int32_t(bitmap->Height)});
        if (!area.IsEmpty()) {
            Blend(*bitmap, x, y, area, span.Color, frame);
        }
    }
    strokes(TextDecoration::LineThrough);
}

} // namespace platform::ui::text
