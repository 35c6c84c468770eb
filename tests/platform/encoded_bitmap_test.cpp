/*
 * Checks that a page's pixels survive being stored, compressed and decoded. Page writes a pattern
 * into a fresh uncompressed bitmap, and ExpectPixelsOf works the same pattern out again from the
 * pixel's index, so no copy of the source is kept; the tint given to both decides whether the page
 * is grey or coloured. ReadEncodedBitmapInfo tells which layout CompressBitmap or EncodeBitmap
 * chose, and DecodeBitmap must give back four bytes a pixel whichever it was. The last test holds
 * DecodeBitmapForDrawing, which may answer in one byte a pixel, against DecodeBitmap.
 */
#include "platform/hresult.h"
#include "platform/imaging/encoded_bitmap.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;
using namespace platform::imaging;

namespace {

// An uncompressed page of `size` whose pixel i has blue i·7, green i·7 + tint, red i·7.
std::vector<uint8_t> Page(PixelSize size, uint8_t tint) {
    auto encoded = NewUncompressedPage(size);
    auto pixels = UncompressedPixels(encoded);
    for (size_t i = 0; i < pixels.size() / 3; ++i) {
        // The product wraps at 256: pixel 37 gets 259 - 256 = 3. With a tint of 1, green differs
        // from blue and red in each pixel, even where 255 wraps to 0, so the page has no grey
        // pixel at all.
        const auto value = static_cast<uint8_t>(i * 7);
        pixels[3 * i] = value;
        pixels[3 * i + 1] = static_cast<uint8_t>(value + tint);
        pixels[3 * i + 2] = value;
    }
    return encoded;
}

// Format and length are asserted before the loop, which reads four bytes for each pixel. A failed
// ASSERT leaves this helper but not the test that called it.
void ExpectPixelsOf(PixelBuffer const& decoded, uint8_t tint) {
    ASSERT_EQ(decoded.Format, PixelFormat::Bgrx8);
    ASSERT_EQ(decoded.Bytes.size(), size_t{decoded.Width} * decoded.Height * 4);
    for (size_t i = 0; i < decoded.Bytes.size() / 4; ++i) {
        const auto value = static_cast<uint8_t>(i * 7);
        ASSERT_EQ(decoded.Bytes[4 * i], value) << i;
        ASSERT_EQ(decoded.Bytes[4 * i + 1], static_cast<uint8_t>(value + tint)) << i;
        ASSERT_EQ(decoded.Bytes[4 * i + 2], value) << i;
        ASSERT_EQ(decoded.Bytes[4 * i + 3], 0xFF) << i;
    }
}

TEST(EncodedBitmap, NewPageIsWhiteUncompressedBgr) {
    auto page = NewUncompressedPage({5, 3});
    const auto info = ReadEncodedBitmapInfo(page);
    EXPECT_EQ(info.Size, (PixelSize{5, 3}));
    EXPECT_EQ(info.Format, PixelFormat::Bgrx8);
    EXPECT_EQ(info.Layout, StoredLayout::Bgr);
    EXPECT_EQ(info.Compression, StoredCompression::None);
    // 45 bytes: rows follow one another without padding, although a row of 15 bytes is no multiple
    // of four.
    EXPECT_EQ(UncompressedPixels(page).size(), 5u * 3 * 3);
    EXPECT_EQ(DecodeBitmap(page).Bytes, std::vector<uint8_t>(5 * 3 * 4, 0xFF));
}

TEST(EncodedBitmap, GreyPageIsCompressedAsGreyAndDecodesToTheSamePixels) {
    const auto page = Page({37, 11}, 0);
    ExpectPixelsOf(DecodeBitmap(page), 0);
    const auto compressed = CompressBitmap(page);
    const auto info = ReadEncodedBitmapInfo(compressed);
    EXPECT_EQ(info.Layout, StoredLayout::Grey);
    EXPECT_EQ(info.Compression, StoredCompression::Lz4);
    ExpectPixelsOf(DecodeBitmap(compressed), 0);
    EXPECT_EQ(CompressBitmap(compressed), compressed) << "compressed data stays as it is";
}

TEST(EncodedBitmap, ColouredPageKeepsItsColoursWhenCompressed) {
    const auto compressed = CompressBitmap(Page({37, 11}, 1));
    const auto info = ReadEncodedBitmapInfo(compressed);
    EXPECT_EQ(info.Layout, StoredLayout::Bgr);
    EXPECT_EQ(info.Compression, StoredCompression::Lz4);
    ExpectPixelsOf(DecodeBitmap(compressed), 1);
}

TEST(EncodedBitmap, GreyIsChosenOnlyWhenItLosesNothing) {
    PixelBuffer pixels{4, 2, PixelFormat::Bgrx8, std::vector<uint8_t>(4 * 2 * 4, 0x80)};
    // Starts at 3, the fourth byte of the first pixel. All 8 pixels become 80 80 80 FF, which grey
    // can hold because decoding supplies the FF again.
    for (size_t i = 3; i < pixels.Bytes.size(); i += 4) {
        pixels.Bytes[i] = 0xFF;
    }
    EXPECT_EQ(ReadEncodedBitmapInfo(EncodeBitmap(pixels)).Layout, StoredLayout::Grey);
    EXPECT_EQ(DecodeBitmap(EncodeBitmap(pixels)).Bytes, pixels.Bytes);

    pixels.Bytes[7] = 0x00; // a fourth byte a grey layout would turn into 255
    EXPECT_EQ(ReadEncodedBitmapInfo(EncodeBitmap(pixels)).Layout, StoredLayout::AsFormat);
    EXPECT_EQ(DecodeBitmap(EncodeBitmap(pixels)).Bytes, pixels.Bytes);
}

TEST(EncodedBitmap, UncompressedDataOfTheWrongLengthIsDamaged) {
    auto page = NewUncompressedPage({5, 3});
    page.pop_back();
    // One byte short of 5 × 3 × 3 = 45, so 44 is written here. The size in pixels is left alone
    // and still calls for 45.
    page[16] = static_cast<uint8_t>(page.size() - kEncodedBitmapHeaderSize);
    try {
        ReadEncodedBitmapInfo(page);
        FAIL();
    } catch (hresult_error const& error) {
        EXPECT_EQ(error.code(), hr::bad_image);
    }
}

} // namespace

// Decoded for drawing, a page without colour takes one byte a pixel, whether it is a
// fresh render or compressed; colour anywhere, however far into the page (past the
// first blocks the check reads), keeps four bytes and every colour.
TEST(EncodedBitmap, APageWithoutColourIsDecodedForDrawingInOneByteAPixel) {
    const PixelSize size{300, 100}; // more pixels than one block of the colour check
    const auto grey = Page(size, 0);
    auto lateColour = Page(size, 0);
    // The green byte of the last pixel, number 29,999: its pattern value is 209,993 mod 256 = 73,
    // and flipping the lowest bit makes it 72 beside a blue and red of 73. The smallest possible
    // difference must still count as colour.
    UncompressedPixels(lateColour)[3 * (size.Width * size.Height - 1) + 1] ^= 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> encoded;
        PixelFormat format;
    };
    const Case cases[] = {
        {"a fresh grey render", grey, PixelFormat::Grey8},
        {"a compressed grey page", CompressBitmap(grey), PixelFormat::Grey8},
        {"a fresh render with colour", Page(size, 1), PixelFormat::Bgrx8},
        {"colour only in the last pixel", lateColour, PixelFormat::Bgrx8},
        {"a compressed page with colour", CompressBitmap(Page(size, 1)), PixelFormat::Bgrx8},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = DecodeBitmapForDrawing(c.encoded);
        ASSERT_EQ(drawn.Format, c.format);
        const auto full = DecodeBitmap(c.encoded);
        if (c.format == PixelFormat::Bgrx8) {
            EXPECT_EQ(drawn.Bytes, full.Bytes);
            continue;
        }
        ASSERT_EQ(drawn.Bytes.size(), size_t{size.Width} * size.Height);
        // The grey bytes cannot be compared with the four-byte pixels directly, so they are
        // encoded and decoded once more to widen them.
        EXPECT_EQ(DecodeBitmap(EncodeBitmap(drawn)).Bytes, full.Bytes)
            << "the grey bytes widen to the pixels";
    }
}
