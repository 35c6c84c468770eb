#pragma once

#include <cstdint>

namespace platform::pdf {

// The pixel size a page is rendered to. Both sides are required: a side of 0 fails
// the render.
struct PdfPageRenderOptions {
    uint32_t DestinationWidth = 0;
    uint32_t DestinationHeight = 0;
};

} // namespace platform::pdf
