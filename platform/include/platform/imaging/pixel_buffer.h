#pragma once
// Decoded pixels: rows from top to bottom, 4 bytes a pixel in B, G, R, A order (one
// grey byte a pixel for Grey8), no padding between rows.

#include <cstdint>
#include <vector>

namespace platform::imaging {

enum class PixelFormat : uint8_t {
    // Colour already multiplied by alpha.
    Bgra8Premultiplied = 1,
    // Opaque: the fourth byte carries nothing (a page render sets it to 255).
    Bgrx8 = 2,
    // Opaque, one byte a pixel that blue, green and red all equal: a page without colour
    // decoded for drawing, in a quarter of the memory. Never an encoding's format.
    Grey8 = 3,
};

constexpr uint32_t BytesPerPixel(PixelFormat format) {
    return format == PixelFormat::Grey8 ? 1 : 4;
}

struct PixelBuffer {
    uint32_t Width = 0;
    uint32_t Height = 0;
    PixelFormat Format = PixelFormat::Bgrx8;
    std::vector<uint8_t> Bytes;

    uint32_t Stride() const { return Width * BytesPerPixel(Format); }
};

} // namespace platform::imaging
