#pragma once
// What the packages' controls draw with: a box with a border and rounded corners (the
// platform's box look, as a View draws one) and a line of text placed in a rectangle.
// Rectangles and points are in the frame's pixels; lengths (widths, radii, font sizes,
// insets) are in layout units, drawn at `scale` device pixels each.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text/font.h"

#include <string>

namespace package {

void DrawBox(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
             platform::imaging::PixelRect clip, double scale, platform::ui::Color fill,
             platform::ui::Color edge, double edgeWidth, double radius);

enum class Place { Start, Centre, End };

// One line of `text`, centred across the rectangle's height, at its start (after `inset`),
// centre or end (before `inset`); nothing outside the rectangle or `clip`.
void DrawLabel(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
               platform::imaging::PixelRect clip, double scale, std::string const& text,
               platform::ui::Color color, double fontSize = 14, Place place = Place::Start,
               double inset = 8,
               platform::ui::text::FontWeight weight = platform::ui::text::FontWeight::Normal);

// The width that line takes.
double LabelWidth(std::string const& text, double fontSize = 14,
                  platform::ui::text::FontWeight weight = platform::ui::text::FontWeight::Normal);

// A small downward chevron centred at (x, y), as a drop-down shows.
void DrawChevron(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect clip,
                 double scale, double x, double y, platform::ui::Color color);

} // namespace package
