#pragma once
// An element that draws something of its own, under its children (and, if it wants,
// something over them, such as a scroll bar): the compositor asks it with its snapped
// bounds in the frame.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"

namespace platform::ui {

struct IDrawable {
    virtual ~IDrawable() = default;
    // Draws into `frame` within `bounds`, touching nothing outside `clip`.
    virtual void DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                          imaging::PixelRect clip) const = 0;
    // Whether DrawInto paints every pixel of `bounds` opaquely, hiding what lies below:
    // the compositor then paints nothing under it.
    virtual bool CoversBounds() const { return false; }
    // Draws over the children, within the same clip as they were drawn.
    virtual void DrawOver(imaging::PixelBuffer& /*frame*/, imaging::PixelRect /*bounds*/,
                          imaging::PixelRect /*clip*/) const {}
};

} // namespace platform::ui
