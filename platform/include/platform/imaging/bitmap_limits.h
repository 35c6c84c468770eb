#pragma once
// The largest bitmap the platform makes or decodes. A request past these limits is
// scaled down rather than refused, so that a huge page at a high zoom still shows
// (coarser) instead of exhausting memory: 16384 pixels a side, and 64 Mi pixels
// (256 MiB of 32-bit pixels) in all.

#include <cstdint>

namespace platform::imaging {

constexpr uint32_t kMaxBitmapSide = 16384;
constexpr uint64_t kMaxBitmapPixels = uint64_t{64} << 20;

struct PixelSize {
    uint32_t Width = 0;
    uint32_t Height = 0;
    bool operator==(PixelSize const&) const = default;
};

// `requested` unchanged when it fits; else scaled down by one factor on both sides (the
// aspect ratio kept to the pixel) until it does, each side at least 1.
PixelSize FitWithinBitmapLimits(PixelSize requested);

} // namespace platform::imaging
