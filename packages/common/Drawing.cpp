/*
 * Draws boxes, single lines of text and chevrons straight into a pixel buffer for the package
 * controls. Boxes go through the platform's box look and text through its layout, while the
 * chevron is worked out pixel by pixel. Each drawing call keeps no state, so later calls simply
 * paint over earlier ones.
 */
#include "Drawing.h"

#include "platform/imaging/blend.h"
#include "platform/react/core/box_look.h"
#include "platform/ui/text/draw_text.h"
#include "platform/ui/text/text_layout.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace package {

void DrawBox(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
             double scale, ui::Color fill, ui::Color edge, double edgeWidth, double radius) {
    react::core::BoxLook look;
    look.BackgroundColor = fill;
    // The casts to unsigned keep an alpha of 128 or more out of the sign bit: opaque 0078D4 is
    // passed as 4278221012.
    look.Apply("borderColor", int64_t((uint32_t(edge.A) << 24) | (uint32_t(edge.R) << 16) |
                                      (uint32_t(edge.G) << 8) | edge.B));
    look.Apply("borderWidth", edgeWidth);
    look.Apply("borderRadius", radius);
    look.DrawInto(frame, bounds, clip, scale);
}

void DrawLabel(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale, std::string const& text, ui::Color color, double fontSize, Place place,
               double inset, ui::text::FontWeight weight) {
    if (text.empty()) {
        return;
    }
    const ui::text::TextLayout layout(
        {ui::text::TextSpan{.Text = text, .FontSize = fontSize, .Weight = weight, .Color = color}},
        ui::text::TextLayout::kUnbounded, ui::text::TextAlign::Left, 1);
    const double width = layout.Size().Width * scale;
    const double height = layout.Size().Height * scale;
    // The layout is measured in units, so width is already scaled here. At the end of a 200-pixel
    // rectangle, with scale 1.5, inset 8 and text 60 units wide, x is 200 - (12 + 90) = 98 from
    // the left.
    const double x = place == Place::Start    ? bounds.X + inset * scale
                     : place == Place::Centre ? bounds.X + (bounds.Width - width) / 2
                                              : bounds.X + bounds.Width - (inset * scale + width);
    const double y = bounds.Y + (bounds.Height - height) / 2;
    ui::text::DrawText(layout, {std::round(x), std::round(y)}, imaging::Intersect(bounds, clip),
                       frame, scale);
}

// Returns layout units; the caller multiplies by its scale.
double LabelWidth(std::string const& text, double fontSize, ui::text::FontWeight weight) {
    if (text.empty()) {
        return 0;
    }
    return ui::text::TextLayout(
               {ui::text::TextSpan{.Text = text, .FontSize = fontSize, .Weight = weight}})
        .Size()
        .Width;
}

void DrawChevron(imaging::PixelBuffer& frame, imaging::PixelRect clip, double scale, double x,
                 double y, ui::Color color) {
    // Two strokes meeting below the centre, a layout unit and a half thick.
    const double half = 4 * scale;
    const imaging::PixelRect box{int32_t(x - half - 2 * scale), int32_t(y - 4 * scale),
                                 int32_t(2 * half + 5 * scale), int32_t(9 * scale)};
    const auto area = imaging::Intersect(box, clip);
    for (int32_t py = area.Y; py < area.Y + area.Height; ++py) {
        for (int32_t px = area.X; px < area.X + area.Width; ++px) {
            // Measured from the pixel's centre; the absolute value folds both strokes onto one
            // line.
            const double dx = std::abs(px + 0.5 - x);
            const double dy = py + 0.5 - (y - 2 * scale);
            // Distance to the line dy = half - dx, for dx within the chevron.
            const double distance =
                dx > half + scale ? 99 : std::abs(dy - (half - dx)) / std::sqrt(2.0);
            // Half the thickness plus a soft edge one pixel wide: at scale 1 a distance of 0.5
            // gives 0.75, and 1.25 or more gives nothing.
            const double coverage = std::clamp(0.75 * scale - distance + 0.5, 0.0, 1.0);
            if (coverage > 0 && dy >= -0.5) {
                // Four bytes a pixel. Only clip bounds the writes, so it must lie within the
                // frame.
                imaging::BlendOver(frame.Bytes.data() + size_t(py) * frame.Stride() +
                                       size_t(px) * 4,
                                   color.B, color.G, color.R, color.A, coverage);
            }
        }
    }
}

} // namespace package
