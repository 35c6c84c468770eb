#include "platform/imaging/decoded_bitmap_cache.h"
#include "test_bitmaps.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::imaging;
using testing_support::MakeBitmap;
using testing_support::Solid;

namespace {

// 256 bytes for each bitmap from `Bitmap`, whatever its grey.
constexpr size_t kBitmapBytes = 8 * 8 * 4;

ui::Color Coloured(uint8_t level) {
    return {255, level, 0, 200};
}

// The pixels of an 8 × 8 page without colour as decoded for drawing: a grey byte each.
std::vector<uint8_t> GreyPixels(uint8_t level) {
    return std::vector<uint8_t>(64, level);
}

class DecodedBitmapCacheTest : public ::testing::Test {
protected:
    Dispatcher ui;

    // A bitmap with colour: four bytes a pixel once decoded.
    std::shared_ptr<BitmapImage> Bitmap(uint8_t level) {
        return MakeBitmap(ui, Solid(8, 8, Coloured(level)));
    }
};

} // namespace

TEST_F(DecodedBitmapCacheTest, DecodesOnceAndHandsOutTheKeptPixels) {
    DecodedBitmapCache cache;
    auto bitmap = Bitmap(40);
    auto first = cache.Pixels(bitmap);
    auto again = cache.Pixels(bitmap);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->Bytes, Solid(8, 8, Coloured(40)).Bytes);
    EXPECT_EQ(cache.Decodes(), 1u);
    EXPECT_EQ(cache.UsedBytes(), kBitmapBytes);
}

TEST_F(DecodedBitmapCacheTest, EvictsTheLeastRecentlyUsedToStayWithinTheBudget) {
    DecodedBitmapCache cache(2 * kBitmapBytes);
    auto a = Bitmap(1);
    auto b = Bitmap(2);
    auto c = Bitmap(3);
    cache.Pixels(a);
    cache.Pixels(b);
    cache.Pixels(a); // b is now the least recently used
    cache.Pixels(c);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.UsedBytes(), 2 * kBitmapBytes);
    EXPECT_EQ(cache.Decodes(), 3u);

    cache.Pixels(a);
    EXPECT_EQ(cache.Decodes(), 3u) << "a was kept";
    auto decodedAgain = cache.Pixels(b);
    EXPECT_EQ(cache.Decodes(), 4u) << "b was evicted and comes back from its encoded bytes";
    EXPECT_EQ(decodedAgain->Bytes, Solid(8, 8, Coloured(2)).Bytes);
    EXPECT_LE(cache.UsedBytes(), cache.BudgetBytes());
}

TEST_F(DecodedBitmapCacheTest, TheFramesPixelsAreKeptWhateverTheyTakeAndTheRestWithinTheBudget) {
    DecodedBitmapCache cache(kBitmapBytes);
    auto a = Bitmap(1);
    auto b = Bitmap(2);
    auto c = Bitmap(3);
    // A frame that draws three bitmaps, for a budget of one beyond the frame.
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        cache.Pixels(a);
        cache.Pixels(b);
        cache.Pixels(c);
    }
    EXPECT_EQ(cache.Decodes(), 3u) << "what each frame draws is never decoded again";
    EXPECT_EQ(cache.UsedBytes(), 3 * kBitmapBytes);

    // A frame draws only c; when the next starts, of a and b the more recently drawn stays.
    cache.BeginFrame();
    cache.Pixels(c);
    cache.BeginFrame();
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.UsedBytes(), 2 * kBitmapBytes);
    cache.Pixels(b);
    EXPECT_EQ(cache.Decodes(), 3u) << "b was kept";
    cache.Pixels(a);
    EXPECT_EQ(cache.Decodes(), 4u) << "a was not";
}

TEST_F(DecodedBitmapCacheTest, PixelsLargerThanTheBudgetAreKeptOnlyForTheirFrame) {
    DecodedBitmapCache cache(kBitmapBytes - 1);
    auto bitmap = Bitmap(9);
    auto other = Bitmap(10);
    cache.BeginFrame();
    EXPECT_EQ(cache.Pixels(bitmap)->Bytes.size(), kBitmapBytes);
    cache.Pixels(bitmap);
    EXPECT_EQ(cache.Decodes(), 1u);
    cache.BeginFrame();
    cache.Pixels(other);
    cache.BeginFrame();
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.UsedBytes(), kBitmapBytes);
}

TEST_F(DecodedBitmapCacheTest, NeitherKeepsABitmapAliveNorItsPixelsOnceItIsGone) {
    DecodedBitmapCache cache;
    auto bitmap = Bitmap(5);
    std::weak_ptr<BitmapImage> watch = bitmap;
    // The returned shared pointer ends with this statement, which leaves the cache as the owner of
    // the pixels; otherwise they could not expire below.
    std::weak_ptr<const PixelBuffer> pixels = cache.Pixels(bitmap);
    bitmap.reset();
    EXPECT_TRUE(watch.expired());

    cache.DropExpired();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.UsedBytes(), 0u);
    EXPECT_TRUE(pixels.expired());
}

TEST_F(DecodedBitmapCacheTest, AGoneBitmapMakesRoomForTheNextOne) {
    DecodedBitmapCache cache(kBitmapBytes);
    auto gone = Bitmap(5);
    cache.Pixels(gone);
    gone.reset();
    auto next = Bitmap(6);
    cache.Pixels(next);
    EXPECT_EQ(cache.Count(), 1u);
    // 256 and not 512: the pixels of the bitmap that is gone no longer count.
    EXPECT_EQ(cache.UsedBytes(), kBitmapBytes);
}

TEST_F(DecodedBitmapCacheTest, ANewSourceIsDecodedAnew) {
    DecodedBitmapCache cache;
    auto bitmap = Bitmap(10);
    cache.Pixels(bitmap);
    auto stream = std::make_shared<storage::InMemoryRandomAccessStream>();
    stream->Write(EncodeBitmap(Solid(4, 2, {255, 200, 100, 50})));
    auto setting = bitmap->SetSourceAsync(stream);
    ui.RunUntilIdle();
    setting.GetResults();

    auto pixels = cache.Pixels(bitmap);
    EXPECT_EQ(pixels->Bytes, Solid(4, 2, {255, 200, 100, 50}).Bytes);
    // Same bitmap object, second decode: the new pixels take the place of the old entry, so the
    // use is 32 bytes and not 256 + 32.
    EXPECT_EQ(cache.Decodes(), 2u);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.UsedBytes(), size_t{4 * 2 * 4});
}

TEST_F(DecodedBitmapCacheTest, ABitmapWithoutSourceFailsAsDecodingIt) {
    DecodedBitmapCache cache;
    try {
        cache.Pixels(std::make_shared<BitmapImage>());
        FAIL() << "no failure";
    } catch (hresult_error const& error) {
        EXPECT_EQ(error.code(), hr::illegal_method_call);
    }
    // A failed decode leaves no entry behind.
    EXPECT_EQ(cache.Count(), 0u);
}

namespace {

// A page render's result: an uncompressed bitmap of 8 × 8 grey pixels, which the bitmap
// compresses on a worker once it has it.
std::shared_ptr<storage::InMemoryRandomAccessStream> RenderedPage(uint8_t grey) {
    auto page = NewUncompressedPage({8, 8});
    auto pixels = UncompressedPixels(page);
    std::fill(pixels.begin(), pixels.end(), grey);
    auto stream = std::make_shared<storage::InMemoryRandomAccessStream>();
    stream->Write(std::move(page));
    return stream;
}

} // namespace

// The pixels of a fresh render are the same once the bitmap has compressed them: the
// kept pixels stay, rather than being decoded again from the compressed bytes.
TEST_F(DecodedBitmapCacheTest, ABitmapsCompressionKeepsItsDecodedPixels) {
    DecodedBitmapCache cache;
    auto bitmap = std::make_shared<BitmapImage>();
    auto setting = bitmap->SetSourceAsync(RenderedPage(90));
    ASSERT_TRUE(
        ui.RunUntil([&] { return bitmap->EncodedBytes() != nullptr; }, std::chrono::seconds(10)));
    const auto uncompressed = bitmap->EncodedBytes();
    const auto first = cache.Pixels(bitmap);
    ui.RunUntilIdle();
    ASSERT_NE(bitmap->EncodedBytes(), uncompressed) << "compressed by now";
    EXPECT_EQ(cache.Pixels(bitmap), first);
    EXPECT_EQ(cache.Decodes(), 1u);

    auto another = bitmap->SetSourceAsync(RenderedPage(30));
    ui.RunUntilIdle();
    EXPECT_EQ(cache.Pixels(bitmap)->Bytes, GreyPixels(30)) << "a new source is decoded anew";
    EXPECT_EQ(cache.Decodes(), 2u);
}

// A bitmap set to be drawn now comes with its pixels decoded on a worker: its first draw
// takes them, and the UI thread decodes nothing. Pixels no draw has taken by the time the
// bitmap is compressed are let go of.
TEST_F(DecodedBitmapCacheTest, PixelsDecodedAheadAreTakenByTheFirstDrawOrLetGo) {
    DecodedBitmapCache cache;
    auto bitmap = std::make_shared<BitmapImage>();
    auto setting = bitmap->SetSourceForDrawingAsync(RenderedPage(120));
    ASSERT_TRUE(
        ui.RunUntil([&] { return bitmap->EncodedBytes() != nullptr; }, std::chrono::seconds(10)));
    const auto pixels = cache.Pixels(bitmap);
    EXPECT_EQ(pixels->Bytes, GreyPixels(120));
    EXPECT_EQ(cache.Decodes(), 0u);
    EXPECT_EQ(bitmap->TakeDecodedAhead(), nullptr) << "taken once";
    ui.RunUntilIdle();
    EXPECT_EQ(cache.Pixels(bitmap), pixels);
    EXPECT_EQ(cache.Decodes(), 0u);

    auto unseen = std::make_shared<BitmapImage>();
    auto later = unseen->SetSourceForDrawingAsync(RenderedPage(60));
    ui.RunUntilIdle();
    EXPECT_EQ(unseen->TakeDecodedAhead(), nullptr) << "compressed before any draw";
    EXPECT_EQ(cache.Pixels(unseen)->Bytes, GreyPixels(60));
    EXPECT_EQ(cache.Decodes(), 1u);
}
