#pragma once
// The arithmetic of the page strip, as small pure functions.

#include "Truncate.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Vellum {

// The margin on each side of every page image: spacing × scale, truncated.
inline uint32_t PageMargin(double spacing, double scale) {
    return TruncateToUInt32(spacing * scale);
}

// A page length laid out or rendered at `scale`: truncated, but never below one pixel,
// so that no page drops out of the strip or is refused by the renderer, however small
// it comes out next to the others.
inline uint32_t ScaledLength(double length, double scale) {
    return std::max<uint32_t>(1, TruncateToUInt32(length * scale));
}

// The scale that fits the first page (width × height) with its margins into the
// viewport: fit policy 0 fits the width, 1 the height, 2 the whole page; any other
// policy gives nothing (the scale stays).
inline std::optional<double> FitScale(int32_t fitPolicy, double pageWidth, double pageHeight,
                                      double viewportWidth, double viewportHeight, double spacing) {
    const double byWidth = viewportWidth / (pageWidth + 2 * spacing);
    const double byHeight = viewportHeight / (pageHeight + 2 * spacing);
    switch (fitPolicy) {
    case 0:
        return byWidth;
    case 1:
        return byHeight;
    case 2:
        return byWidth > byHeight ? byHeight : byWidth;
    default:
        return std::nullopt;
    }
}

} // namespace Vellum
