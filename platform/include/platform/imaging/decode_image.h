#pragma once
// Image files as apps show them: PNG (any colour type, with transparency) and JPEG
// (baseline and progressive, grey, colour or CMYK), decoded to premultiplied BGRA, or to
// Bgrx8 when the file can hold no transparency. Bitmaps past the bitmap limits are
// refused, not scaled: the file's pixels are the image. Safe to call from any thread.

#include "platform/imaging/pixel_buffer.h"

#include <cstdint>
#include <span>

namespace platform::imaging {

// Fails with WINCODEC_ERR_UNKNOWNIMAGEFORMAT for bytes of no format decoded here, and with
// WINCODEC_ERR_BADIMAGE for a damaged file or one past the limits, its message saying why.
PixelBuffer DecodeImage(std::span<const uint8_t> bytes);

} // namespace platform::imaging
