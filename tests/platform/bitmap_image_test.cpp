/*
 * Takes bitmaps from pixels to encoded bytes, through a stream into a BitmapImage and back to
 * pixels, and checks what the image holds at each stage. Sources are set by asynchronous
 * operations that the dispatcher carries forward, so a test runs it until idle before looking at
 * the result. Where the moment between taking a source and compressing it matters, background work
 * is held first and released later. Tests of sharing compare data pointers, since equal contents
 * would not show whether a copy was made. The stream's own rules on position, gaps and shared
 * bytes are checked at the end.
 */
#include "await_operation.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/imaging/encoded_bitmap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::imaging;
using platform::storage::InMemoryRandomAccessStream;
using testing_support::Await;
using testing_support::AwaitFailure;

namespace {

// Fills the buffer from the byte index alone, so a second call with the same arguments gives the
// expected value for a comparison. The i / 13 term stops the pattern repeating every 256 bytes:
// byte 0 is 0, while byte 256 is 1792 + 19, which wraps to 19. The fourth byte of a pixel gets
// arbitrary values too, so a round trip must keep bytes that are not a sensible alpha.
PixelBuffer Gradient(uint32_t width, uint32_t height, PixelFormat format) {
    PixelBuffer pixels{width, height, format, {}};
    pixels.Bytes.resize(size_t{pixels.Stride()} * height);
    for (size_t i = 0; i < pixels.Bytes.size(); ++i) {
        pixels.Bytes[i] = static_cast<uint8_t>(i * 7 + i / 13);
    }
    return pixels;
}

// Leaves the stream positioned at its end, as writing does; the caller does not rewind it.
std::shared_ptr<InMemoryRandomAccessStream> StreamOf(std::vector<uint8_t> const& bytes) {
    auto stream = std::make_shared<InMemoryRandomAccessStream>();
    stream->Write(bytes);
    return stream;
}

// The odd sizes 37 and 11 would show a row length or a size that was rounded up or swapped.
TEST(EncodedBitmap, RoundTripsBothFormats) {
    for (const auto format : {PixelFormat::Bgrx8, PixelFormat::Bgra8Premultiplied}) {
        const auto pixels = Gradient(37, 11, format);
        const auto encoded = EncodeBitmap(pixels);
        EXPECT_EQ(std::string(encoded.begin(), encoded.begin() + 4), "LZBM");
        const auto info = ReadEncodedBitmapInfo(encoded);
        EXPECT_EQ(info.Size, (PixelSize{37, 11}));
        EXPECT_EQ(info.Format, format);
        const auto decoded = DecodeBitmap(encoded);
        EXPECT_EQ(decoded.Width, 37u);
        EXPECT_EQ(decoded.Height, 11u);
        EXPECT_EQ(decoded.Format, format);
        EXPECT_EQ(decoded.Bytes, pixels.Bytes);
    }
}

TEST(BitmapImage, TakesTheWholeStreamWhateverItsPosition) {
    Dispatcher ui;
    const auto encoded = EncodeBitmap(Gradient(5, 3, PixelFormat::Bgrx8));
    const auto stream = StreamOf(encoded);
    // With the position at the end, an ordinary read would give 0 bytes, so the image can succeed
    // below only by ignoring the position.
    ASSERT_EQ(stream->Position(), stream->Size());
    auto bitmap = std::make_shared<BitmapImage>();
    EXPECT_EQ(bitmap->PixelWidth(), 0u);
    EXPECT_EQ(bitmap->EncodedBytes(), nullptr);
    auto operation = bitmap->SetSourceAsync(stream);
    // Nothing has run the dispatcher yet, so the operation must still be under way here.
    EXPECT_EQ(operation.Status(), AsyncStatus::Started);
    Await(ui, operation);
    EXPECT_EQ(bitmap->PixelWidth(), 5u);
    EXPECT_EQ(bitmap->PixelHeight(), 3u);
    EXPECT_EQ(*bitmap->EncodedBytes(), encoded);
    EXPECT_EQ(bitmap->Decode().Bytes, Gradient(5, 3, PixelFormat::Bgrx8).Bytes);
}

TEST(BitmapImage, UncompressedSourceIsTakenAtOnceAndCompressedAfterwards) {
    Dispatcher ui;
    auto page = NewUncompressedPage({64, 48});
    // The address is taken before the page is moved. Moving a vector keeps its buffer, so the same
    // address further on proves that the stream, and then the image, hold the very same bytes.
    const uint8_t* pixels = page.data();
    auto stream = std::make_shared<InMemoryRandomAccessStream>();
    stream->Write(std::move(page));
    ASSERT_EQ(stream->Contents().data(), pixels) << "handed over, not copied";
    auto bitmap = std::make_shared<BitmapImage>();
    // Holding the worker pool freezes the state between the source being taken and its
    // compression; otherwise running until idle could finish both and hide the first.
    ui.HoldBackgroundWork(true);
    auto setting = bitmap->SetSourceAsync(stream);
    ui.RunUntilIdle();
    ASSERT_EQ(setting.Status(), AsyncStatus::Completed);
    EXPECT_EQ(bitmap->EncodedBytes()->data(), pixels) << "shared with the stream, not copied";
    EXPECT_EQ(bitmap->PixelWidth(), 64u);
    ASSERT_EQ(ui.HeldBackgroundWork(), 1u) << "the compression waits on the worker pool";

    // The hold is lifted first, then the waiting work is let go, and the dispatcher runs last so
    // that the result reaches the image.
    ui.HoldBackgroundWork(false);
    ui.ReleaseBackgroundWork();
    ui.RunUntilIdle();
    const auto info = ReadEncodedBitmapInfo(*bitmap->EncodedBytes());
    EXPECT_EQ(info.Compression, StoredCompression::Lz4);
    // The blank page has 64 * 48 * 4 = 12,288 bytes of pixels, so a size below 1,000 shows that
    // the compressed form has replaced it.
    EXPECT_LT(bitmap->EncodedBytes()->size(), 1000u);
    EXPECT_EQ(bitmap->Decode().Bytes, std::vector<uint8_t>(64 * 48 * 4, 0xFF));
    EXPECT_EQ(stream->Contents().data(), pixels) << "the stream keeps what it holds";
}

// A source shown only briefly comes decoded and is never compressed.
TEST(BitmapImage, ABriefSourceIsDecodedAheadAndKeptAsItCame) {
    Dispatcher ui;
    auto stream = std::make_shared<InMemoryRandomAccessStream>();
    stream->Write(NewUncompressedPage({64, 48}));
    // A handle on the stream's own bytes, compared by pointer below: an equal copy would not pass.
    const auto bytes = stream->Share();
    auto bitmap = std::make_shared<BitmapImage>();
    Await(ui, bitmap->SetBriefSourceForDrawingAsync(stream));
    ui.RunUntilIdle();
    EXPECT_EQ(bitmap->EncodedBytes(), bytes) << "not compressed";
    EXPECT_FALSE(bitmap->Compressed());
    const auto ahead = bitmap->TakeDecodedAhead();
    ASSERT_NE(ahead, nullptr);
    // That is 3,072 bytes, against the 12,288 that Decode() gives for a page of this size.
    EXPECT_EQ(ahead->Bytes, std::vector<uint8_t>(64 * 48, 0xFF)) << "white, one byte a pixel";
}

// A packed source is compressed before it is taken, and decodes to the same pixels.
TEST(BitmapImage, APackedSourceIsCompressedBeforeItIsTaken) {
    Dispatcher ui;
    auto stream = std::make_shared<InMemoryRandomAccessStream>();
    stream->Write(NewUncompressedPage({64, 48}));
    auto bitmap = std::make_shared<BitmapImage>();
    ui.HoldBackgroundWork(true);
    auto setting = bitmap->SetPackedSourceAsync(stream);
    // Unlike SetSourceAsync, this operation includes the compression, so it cannot end while the
    // work is held. Its result is therefore awaited only after the release.
    ui.RunUntilIdle();
    EXPECT_EQ(bitmap->EncodedBytes(), nullptr) << "no source until it is compressed";
    ui.HoldBackgroundWork(false);
    ui.ReleaseBackgroundWork();
    Await(ui, setting);
    EXPECT_TRUE(bitmap->Compressed());
    EXPECT_LT(bitmap->EncodedBytes()->size(), 1000u);
    EXPECT_EQ(bitmap->Decode().Bytes, std::vector<uint8_t>(64 * 48 * 4, 0xFF));
}

// The first page's compression is held back until a second source is in place, then let finish. If
// its late result were stored regardless, the image would go back to the 8 by 8 page.
TEST(BitmapImage, CompressionFinishingAfterANewSourceLeavesTheNewSource) {
    Dispatcher ui;
    auto bitmap = std::make_shared<BitmapImage>();
    auto first = std::make_shared<InMemoryRandomAccessStream>();
    first->Write(NewUncompressedPage({8, 8}));
    ui.HoldBackgroundWork(true);
    Await(ui, bitmap->SetSourceAsync(first));
    ASSERT_EQ(ui.HeldBackgroundWork(), 1u);
    const auto newer = EncodeBitmap(Gradient(5, 3, PixelFormat::Bgrx8));
    Await(ui, bitmap->SetSourceAsync(StreamOf(newer)));
    ui.HoldBackgroundWork(false);
    ui.ReleaseBackgroundWork();
    ui.RunUntilIdle();
    EXPECT_EQ(*bitmap->EncodedBytes(), newer);
    EXPECT_EQ(bitmap->PixelWidth(), 5u);
}

TEST(BitmapImage, DecodeBeforeASourceFails) {
    try {
        BitmapImage().Decode();
        // FAIL() returns from the test and does not throw a platform error, so the handler below
        // sees just what Decode() throws.
        FAIL();
    } catch (hresult_error const& error) {
        EXPECT_EQ(error.code(), hr::illegal_method_call);
    }
}

// The bytes come from a function rather than a stored vector, so they are built when the test runs
// and not while the cases are being registered. Lambdas without captures convert to this pointer
// type.
struct BadSource {
    const char* name;
    std::vector<uint8_t> (*bytes)();
    hresult code;
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of
// dumping the struct's raw bytes.
void PrintTo(BadSource const& c, std::ostream* out) {
    *out << c.name;
}

std::vector<uint8_t> Valid() {
    return EncodeBitmap(Gradient(8, 8, PixelFormat::Bgrx8));
}
// Each call encodes afresh, so a change made for one case cannot reach another. The index must lie
// within the encoded bytes, as it is not checked.
std::vector<uint8_t> WithByte(size_t at, uint8_t value) {
    auto bytes = Valid();
    bytes[at] = value;
    return bytes;
}

class BitmapImageRejects : public testing::TestWithParam<BadSource> {};

TEST_P(BitmapImageRejects, StreamsThatHoldNoGoodBitmapAndKeepsItsContent) {
    Dispatcher ui;
    auto bitmap = std::make_shared<BitmapImage>();
    // A good 3 by 2 bitmap goes in first. The damaged ones are made from an 8 by 8 bitmap, so a
    // width of 3 afterwards shows that the failed source left nothing behind.
    Await(ui, bitmap->SetSourceAsync(StreamOf(EncodeBitmap(Gradient(3, 2, PixelFormat::Bgrx8)))));
    const auto error = AwaitFailure(ui, bitmap->SetSourceAsync(StreamOf(GetParam().bytes())));
    EXPECT_EQ(error.code(), GetParam().code);
    // The message has to say more than the standard text for its code.
    EXPECT_NE(error.message(), standard_message(GetParam().code));
    EXPECT_EQ(bitmap->PixelWidth(), 3u);
    EXPECT_EQ(bitmap->PixelHeight(), 2u);
}

// A wrong version counts as an unknown format, while a recognised header with impossible contents
// is a bad image. The width is little-endian at bytes 8 to 11, so setting byte 11 to 1 turns 8
// into 16,777,224, far past the limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapImageRejects,
    testing::Values(
        BadSource{"Empty", [] { return std::vector<uint8_t>(); }, hr::unknown_image_format},
        BadSource{"Text",
                  [] {
                      const std::string text = "<svg>not our kind of image at all</svg>";
                      return std::vector<uint8_t>(text.begin(), text.end());
                  },
                  hr::unknown_image_format},
        BadSource{"OtherVersion", [] { return WithByte(4, 2); }, hr::unknown_image_format},
        BadSource{"UnknownPixelFormat", [] { return WithByte(5, 9); }, hr::bad_image},
        BadSource{"ZeroWidth",
                  [] {
                      auto bytes = Valid();
                      std::memset(&bytes[8], 0, 4);
                      return bytes;
                  },
                  hr::bad_image},
        BadSource{"PastTheLimits", [] { return WithByte(11, 0x01); }, hr::bad_image},
        BadSource{"Truncated",
                  [] {
                      auto bytes = Valid();
                      // One byte short is enough to be refused when the source is set, before any
                      // decoding.
                      bytes.pop_back();
                      return bytes;
                  },
                  hr::bad_image}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(BitmapImage, DamagedPixelsFailWhenDecoded) {
    Dispatcher ui;
    auto bytes = Valid();
    // Header and total length stay valid, so setting the source succeeds and the damage comes to
    // light in Decode().
    std::fill(bytes.begin() + kEncodedBitmapHeaderSize, bytes.end(), 0xFF);
    auto bitmap = std::make_shared<BitmapImage>();
    Await(ui, bitmap->SetSourceAsync(StreamOf(bytes)));
    try {
        bitmap->Decode();
        FAIL();
    } catch (hresult_error const& error) {
        EXPECT_EQ(error.code(), hr::bad_image);
    }
}

// The stream must part from bytes it has shared before it writes again. Its own contents go from
// "abc" to "axc" and then, writing at position 2, to "axyz", while the shared bytes stay "abc".
TEST(InMemoryRandomAccessStream, SharedBytesNeverChangeWithLaterWrites) {
    InMemoryRandomAccessStream stream;
    stream.Write(std::vector<uint8_t>{'a', 'b', 'c'});
    const auto shared = stream.Share();
    stream.Seek(1);
    const uint8_t x[] = {'x'};
    stream.Write(x);
    stream.Write(std::vector<uint8_t>{'y', 'z'}); // not empty: written, not taken
    EXPECT_EQ(std::string(shared->begin(), shared->end()), "abc");
    EXPECT_EQ(std::string(stream.Contents().begin(), stream.Contents().end()), "axyz");
}

TEST(InMemoryRandomAccessStream, ReadsAndWritesAtItsPosition) {
    InMemoryRandomAccessStream stream;
    const uint8_t abc[] = {'a', 'b', 'c'};
    stream.Write(abc);
    stream.Seek(1);
    const uint8_t xy[] = {'x', 'y', 'z', 'w'};
    stream.Write(xy);
    EXPECT_EQ(stream.Size(), 5u);
    EXPECT_EQ(stream.Position(), 5u);
    // Seeking past the end is allowed and a write there fills the gap with zeros: size 5, two zero
    // bytes, then three letters make 10.
    stream.Seek(7);
    stream.Write(abc);
    EXPECT_EQ(stream.Size(), 10u);
    stream.Seek(0);
    uint8_t buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer), 10u);
    // The explicit length matters: without it the expected string would end at the first zero
    // byte, as "axyzw".
    EXPECT_EQ(std::string(buffer, buffer + 10), std::string("axyzw\0\0abc", 10));
    EXPECT_EQ(stream.Read(buffer), 0u);
}

} // namespace
