#pragma once
// A rectangle of whole pixels: what a frame draws into, once layout's fractional
// positions have been snapped to the pixel grid.

#include <algorithm>
#include <cstdint>

namespace platform::imaging {

struct PixelRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    int32_t Right() const { return X + Width; }
    int32_t Bottom() const { return Y + Height; }
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool operator==(PixelRect const&) const = default;
};

// The common part of two rectangles; empty (with a size of 0) when they do not meet.
inline PixelRect Intersect(PixelRect a, PixelRect b) {
    const int32_t x = std::max(a.X, b.X);
    const int32_t y = std::max(a.Y, b.Y);
    const int32_t right = std::min(a.Right(), b.Right());
    const int32_t bottom = std::min(a.Bottom(), b.Bottom());
    return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

} // namespace platform::imaging
