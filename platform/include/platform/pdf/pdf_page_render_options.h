#pragma once

#include "platform/imaging/pixel_rect.h"

#include <cstdint>

namespace platform::pdf {

// The pixel size a page is rendered to, and how it is turned. Both sides are required:
// a side of 0 fails the render.
struct PdfPageRenderOptions {
    uint32_t DestinationWidth = 0;
    uint32_t DestinationHeight = 0;
    // Clockwise quarter turns of the page (taken modulo 4): the destination's sides are
    // those of the turned page.
    uint32_t QuarterTurns = 0;
    // Only this part of the destination, in its pixels from its top left corner; empty
    // for all of it. The bitmap is the part's size once cut to the destination, and each
    // of its pixels is the one the render of the whole destination has there.
    imaging::PixelRect Part{};
};

} // namespace platform::pdf
