#pragma once
// How the script styles a box: its background, its border (with rounded corners) and its
// opacity. A View draws one under its children; a TextInput draws one under its text.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"
#include "platform/react/js_value.h"
#include "platform/ui/geometry.h"

#include <string>

namespace platform::react::core {

struct BoxLook {
    ui::Color BackgroundColor;
    ui::Color BorderColor{0xFF, 0, 0, 0};
    double BorderWidth = 0;
    double BorderRadius = 0;
    double Opacity = 1;

    // Takes a style key of the box ("backgroundColor", "borderColor", "borderWidth",
    // "borderRadius", "opacity"); false for any other key. Null restores the default.
    bool Apply(std::string const& key, JSValue const& value);

    void DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                  imaging::PixelRect clip) const;
    // Whether it paints every pixel of its bounds opaquely.
    bool CoversBounds() const;
};

// A colour as processColor sends it: 0xAARRGGBB; null or anything else is transparent.
ui::Color ColorOf(JSValue const& value);
// A finite number, or `otherwise` for null and anything that is not one.
double NumberOf(JSValue const& value, double otherwise);

} // namespace platform::react::core
