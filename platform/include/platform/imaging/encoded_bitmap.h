#pragma once
// The encoding of a bitmap in a stream (what a page render writes): a 20-byte header,
// then the pixels in a stored layout, compressed or not. PNG would cost more time than
// rasterising the page did; LZ4 costs a fraction of it and keeps a text page small. A
// page without colour is stored as one grey byte a pixel, which makes it four times
// quicker to compress and about half as large. A fresh page render is written
// uncompressed, three bytes a pixel, as the engine draws it most quickly, so that it
// shows as soon as it is drawn; its bitmap compresses it later (bitmap_image.h).
//
// Header, integers little-endian:
//   0  4 bytes  magic "LZBM"
//   4  1 byte   version, 1
//   5  1 byte   PixelFormat: what the pixels decode to
//   6  1 byte   StoredLayout
//   7  1 byte   StoredCompression
//   8  4 bytes  width in pixels
//  12  4 bytes  height in pixels
//  16  4 bytes  size of the stored pixels that follow, to the end of the data

#include "platform/imaging/bitmap_limits.h"
#include "platform/imaging/pixel_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::imaging {

constexpr size_t kEncodedBitmapHeaderSize = 20;

enum class StoredLayout : uint8_t {
    // Four bytes a pixel, as the pixel format says.
    AsFormat = 0,
    // Blue, green and red, three bytes a pixel; the fourth byte decodes to 255. Bgrx8 only.
    Bgr = 1,
    // One byte a pixel, which blue, green and red all equal; the fourth byte decodes to
    // 255. Bgrx8 only.
    Grey = 2,
};

enum class StoredCompression : uint8_t {
    Lz4 = 0,
    None = 1,
};

struct EncodedBitmapInfo {
    PixelSize Size;
    PixelFormat Format = PixelFormat::Bgrx8;
    StoredLayout Layout = StoredLayout::AsFormat;
    StoredCompression Compression = StoredCompression::Lz4;
};

// Compressed with LZ4, stored as grey when the pixels allow it (Grey8 pixels decode to
// Bgrx8).
std::vector<uint8_t> EncodeBitmap(PixelBuffer const& pixels);

// An uncompressed Bgrx8 encoding of `size` pixels in the Bgr layout, every byte of them
// 0xFF (white), for a page render to draw into through UncompressedPixels.
std::vector<uint8_t> NewUncompressedPage(PixelSize size);
// The stored pixels of an uncompressed encoding.
std::span<uint8_t> UncompressedPixels(std::vector<uint8_t>& encoded);

// The same bitmap compressed as EncodeBitmap compresses it; data already compressed
// comes back as it is. Fails as ReadEncodedBitmapInfo does.
std::vector<uint8_t> CompressBitmap(std::span<const uint8_t> encoded);

// The header of encoded data, checked against the data's length and the bitmap
// limits. Fails with WINCODEC_ERR_UNKNOWNIMAGEFORMAT for data that is not an encoded
// bitmap at all, WINCODEC_ERR_BADIMAGE for one whose header does not add up.
EncodedBitmapInfo ReadEncodedBitmapInfo(std::span<const uint8_t> encoded);

// The pixels; fails as ReadEncodedBitmapInfo does, and with WINCODEC_ERR_BADIMAGE when
// the compressed pixels are damaged.
PixelBuffer DecodeBitmap(std::span<const uint8_t> encoded);
// As DecodeBitmap, for drawing: pixels without colour come as Grey8, a quarter of the
// memory and of the fresh pages to fault in, whether they are stored grey or as three
// uncompressed bytes a pixel that all turn out grey.
PixelBuffer DecodeBitmapForDrawing(std::span<const uint8_t> encoded);

} // namespace platform::imaging
