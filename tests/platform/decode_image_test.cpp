// Image files decoded as apps show them: PNG and JPEG written here by libpng and libjpeg.

#include "platform/hresult.h"
#include "platform/imaging/decode_image.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <vector>
#include <zlib.h>

using namespace platform;
using namespace platform::imaging;

namespace {

// Writes in two passes: with no buffer, libpng only reports the size needed, and the second call
// fills a buffer of that size. A row stride of 0 means rows packed without gaps.
std::vector<uint8_t> Png(uint32_t width, uint32_t height, uint32_t format,
                         std::vector<uint8_t> const& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so any surplus is cut off.
    bytes.resize(size);
    return bytes;
}

// The order of calls is libjpeg's: the error handler before the compressor is created, the input
// colour space before the defaults that depend on it, and the quality after them, since the
// defaults would overwrite it.
std::vector<uint8_t> Jpeg(uint32_t width, uint32_t height, int components,
                          std::vector<uint8_t> const& pixels) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        // JSAMPROW is not const, hence the cast; the compressor only reads the row. Each write
        // advances next_scanline, which ends the loop.
        JSAMPROW row =
            const_cast<uint8_t*>(pixels.data()) + info.next_scanline * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and its size are final only after jpeg_finish_compress. libjpeg allocated it with
    // malloc and leaves it to the caller, so it is copied and then freed.
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Gives hr::ok when the bytes decode, so a comparison with an error code also fails if nothing was
// thrown.
hresult CodeOf(std::vector<uint8_t> const& bytes) {
    try {
        DecodeImage(bytes);
    } catch (hresult_error const& e) {
        return e.code();
    }
    return hr::ok;
}

TEST(DecodeImageTest, APngWithTransparencyIsPremultipliedAndAnOpaqueOneIsOpaque) {
    // Red fully opaque, then green half transparent, then blue fully transparent.
    const auto translucent =
        DecodeImage(Png(3, 1, PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}));
    EXPECT_EQ(translucent.Format, PixelFormat::Bgra8Premultiplied);
    EXPECT_EQ(translucent.Width, 3u);
    // Bytes run blue, green, red, alpha. Green 255 at alpha 128 becomes 255 * 128 / 255 = 128, and
    // blue at alpha 0 becomes 0.
    EXPECT_EQ(translucent.Bytes,
              (std::vector<uint8_t>{0, 0, 255, 255, 0, 128, 0, 128, 0, 0, 0, 0}));

    const auto grey = DecodeImage(Png(2, 1, PNG_FORMAT_GRAY, {0, 200}));
    EXPECT_EQ(grey.Format, PixelFormat::Bgrx8);
    EXPECT_EQ(grey.Bytes, (std::vector<uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(DecodeImageTest, AJpegInColourOrGreyDecodesToItsPixels) {
    std::vector<uint8_t> rgb;
    // One flat colour, so subsampled chroma has no edges to blur and only rounding is left for the
    // tolerance of 3.
    for (int i = 0; i < 16 * 8; ++i) {
        rgb.insert(rgb.end(), {30, 120, 220});
    }
    const auto colour = DecodeImage(Jpeg(16, 8, 3, rgb));
    EXPECT_EQ(colour.Format, PixelFormat::Bgrx8);
    ASSERT_EQ(colour.Bytes.size(), 16u * 8 * 4);
    // Blue, green, red, within what the compression changes.
    EXPECT_NEAR(colour.Bytes[0], 220, 3);
    EXPECT_NEAR(colour.Bytes[1], 120, 3);
    EXPECT_NEAR(colour.Bytes[2], 30, 3);
    EXPECT_EQ(colour.Bytes[3], 255);

    const auto grey = DecodeImage(Jpeg(8, 8, 1, std::vector<uint8_t>(64, 90)));
    EXPECT_NEAR(grey.Bytes[0], 90, 2);
    // Exact, unlike the line above: whatever the compression did to the grey, each channel must
    // get the same value.
    EXPECT_EQ(grey.Bytes[0], grey.Bytes[2]);
}

TEST(DecodeImageTest, WhatIsNoImageOrADamagedOneIsRefusedWithItsCode) {
    auto png = Png(4, 4, PNG_FORMAT_RGB, std::vector<uint8_t>(48, 7));
    auto jpeg = Jpeg(8, 8, 1, std::vector<uint8_t>(64, 7));
    EXPECT_EQ(CodeOf({'G', 'I', 'F', '8', '9', 'a'}), hr::unknown_image_format);
    EXPECT_EQ(CodeOf({}), hr::unknown_image_format);
    // Forty bytes keep the signature (8) and the header chunk (25), so the data is still known as
    // a PNG and counts as damaged, not unknown.
    EXPECT_EQ(CodeOf(std::vector<uint8_t>(png.begin(), png.begin() + 40)), hr::bad_image);
    EXPECT_EQ(CodeOf(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30)), hr::bad_image);
    // A header that claims 20,000 pixels a side: refused before anything is allocated.
    png[16] = 0, png[17] = 0, png[18] = 0x4E, png[19] = 0x20;
    // Width and height are big-endian at bytes 16 and 20, and 0x4E20 is 20,000.
    png[20] = 0, png[21] = 0, png[22] = 0x4E, png[23] = 0x20;
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12. Without a new
    // one, the file could be refused for its checksum and the size never reached.
    const auto crc = uint32_t(crc32(0, png.data() + 12, 17));
    png[29] = uint8_t(crc >> 24), png[30] = uint8_t(crc >> 16), png[31] = uint8_t(crc >> 8),
    png[32] = uint8_t(crc);
    try {
        DecodeImage(png);
        ADD_FAILURE() << "a bitmap past the limits was decoded";
    } catch (hresult_error const& e) {
        EXPECT_EQ(e.code(), hr::bad_image);
        // The code alone would fit other damage too; the size in the message shows that the limit
        // was the reason.
        EXPECT_NE(to_string(e.message()).find("20000 by 20000"), std::string::npos);
    }
}

} // namespace
