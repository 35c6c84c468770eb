#pragma once
// An element that draws something of its own, under its children (and, if it wants,
// something over them, such as a scroll bar): the compositor asks it with its snapped
// bounds in the frame and the frame's scale, the device pixels a layout unit takes (2 on a
// screen of 192 dpi). Bounds and clip are in device pixels; whatever the element sizes in
// layout units (a border, a radius, a font, an inset) it draws that many times the scale,
// rasterised at that size, so that it is as sharp as the screen allows.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"

namespace platform::ui {

struct IDrawable {
    virtual ~IDrawable() = default;
    // Draws into `frame` within `bounds`, touching nothing outside `clip`.
    void DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
                  double scale = 1) const {
        Paint(frame, bounds, clip, scale);
    }
    // Whether DrawInto paints every pixel of `bounds` opaquely, hiding what lies below:
    // the compositor then paints nothing under it.
    virtual bool CoversBounds() const { return false; }
    // Draws over the children, within the same clip as they were drawn.
    void DrawOver(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
                  double scale = 1) const {
        PaintOver(frame, bounds, clip, scale);
    }

protected:
    // What DrawInto and DrawOver draw: the calls' default scale stays out of the overrides.
    virtual void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                       imaging::PixelRect clip, double scale) const = 0;
    virtual void PaintOver(imaging::PixelBuffer& /*frame*/, imaging::PixelRect /*bounds*/,
                           imaging::PixelRect /*clip*/, double /*scale*/) const {}
};

} // namespace platform::ui
