#pragma once
// The encoding of a bitmap in a stream (what a page render writes): a 20-byte header,
// then the pixels compressed with LZ4. PNG would cost more time than rasterising the
// page did; LZ4 costs a small fraction of it and still keeps a text page small.
//
// Header, integers little-endian:
//   0  4 bytes  magic "LZBM"
//   4  1 byte   version, 1
//   5  1 byte   PixelFormat
//   6  2 bytes  zero
//   8  4 bytes  width in pixels
//  12  4 bytes  height in pixels
//  16  4 bytes  size of the compressed pixels that follow, to the end of the data

#include "platform/imaging/bitmap_limits.h"
#include "platform/imaging/pixel_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::imaging {

constexpr size_t kEncodedBitmapHeaderSize = 20;

struct EncodedBitmapInfo {
    PixelSize Size;
    PixelFormat Format = PixelFormat::Bgrx8;
};

std::vector<uint8_t> EncodeBitmap(PixelBuffer const& pixels);

// The header of encoded data, checked against the data's length and the bitmap
// limits. Fails with WINCODEC_ERR_UNKNOWNIMAGEFORMAT for data that is not an encoded
// bitmap at all, WINCODEC_ERR_BADIMAGE for one whose header does not add up.
EncodedBitmapInfo ReadEncodedBitmapInfo(std::span<const uint8_t> encoded);

// The pixels; fails as ReadEncodedBitmapInfo does, and with WINCODEC_ERR_BADIMAGE when
// the compressed pixels are damaged.
PixelBuffer DecodeBitmap(std::span<const uint8_t> encoded);

} // namespace platform::imaging
