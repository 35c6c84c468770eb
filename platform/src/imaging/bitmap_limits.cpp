/*
 * Scales a size down by one common factor until both sides and the pixel count fit the bitmap
 * limits, and never enlarges it.
 */
#include "platform/imaging/bitmap_limits.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging {

PixelSize FitWithinBitmapLimits(PixelSize requested) {
    const double width = requested.Width;
    const double height = requested.Height;
    double factor = 1.0;
    factor = std::min(factor, kMaxBitmapSide / width);
    factor = std::min(factor, kMaxBitmapSide / height);
    factor = std::min(factor, std::sqrt(static_cast<double>(kMaxBitmapPixels) / (width * height)));
    if (factor >= 1.0) {
        return requested;
    }
    // Rounding down keeps the result within the limits, while the lower bound of 1 stops a very
    // thin bitmap from losing a side.
    auto side = [factor](double length) {
        return static_cast<uint32_t>(
            std::clamp(std::floor(length * factor), 1.0, static_cast<double>(kMaxBitmapSide)));
    };
    return {side(width), side(height)};
}

} // namespace platform::imaging
