/*
 * Draws small bitmaps with DrawScaled and compares the target with values worked out by hand or
 * with a second drawing. The table cases give a source, a size and the greys expected, covering
 * copying, shrinking by area and enlarging by interpolation. The remaining tests look at clipping,
 * destinations partly or wholly outside the target, blending of premultiplied pixels and one-byte
 * grey sources.
 */
#include "platform/imaging/draw_scaled.h"
#include "test_bitmaps.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::imaging;
using testing_support::Greys;
using testing_support::PixelAt;
using testing_support::Solid;

namespace {

// The three colour channels differ on purpose: a pixel left undrawn is not grey and fails the
// check in GreysOf.
constexpr ui::Color kBackground{255, 1, 2, 3};

// Source and expected are rows of grey levels; width and height are the size drawn to, so expected
// has that many columns and rows.
struct ScaleCase {
    const char* name;
    std::vector<std::vector<uint8_t>> source;
    int32_t width;
    int32_t height;
    std::vector<std::vector<uint8_t>> expected;
};

class DrawScaledCase : public ::testing::TestWithParam<ScaleCase> {};

// Reads one channel per pixel after checking that all three agree and that the pixel is opaque. A
// mismatch is recorded and reading goes on, so the rows still come back complete.
std::vector<std::vector<uint8_t>> GreysOf(PixelBuffer const& pixels) {
    std::vector<std::vector<uint8_t>> rows(pixels.Height);
    for (uint32_t y = 0; y < pixels.Height; ++y) {
        for (uint32_t x = 0; x < pixels.Width; ++x) {
            const auto c = PixelAt(pixels, x, y);
            EXPECT_TRUE(c.R == c.G && c.G == c.B) << "at " << x << "," << y;
            EXPECT_EQ(c.A, 255);
            rows[y].push_back(c.R);
        }
    }
    return rows;
}

// A source whose every pixel differs, so a misplaced one shows.
PixelBuffer Ramp(uint32_t width, uint32_t height) {
    std::vector<std::vector<uint8_t>> rows(height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            rows[y].push_back(uint8_t((x * 37 + y * 11) % 256));
        }
    }
    return Greys(rows);
}

} // namespace

TEST_P(DrawScaledCase, FillsTheDestinationWithTheFilteredSource) {
    auto const& c = GetParam();
    auto target = Solid(uint32_t(c.width), uint32_t(c.height), kBackground);
    DrawScaled(Greys(c.source), {0, 0, c.width, c.height}, {0, 0, c.width, c.height}, target);
    EXPECT_EQ(GreysOf(target), c.expected);
}

// Enlarging 2 pixels to 4 samples at -0.25, 0.25, 0.75 and 1.25, held to the ends: 0, 64, 191,
// 255. Shrinking 3 to 2 gives each target pixel 1.5 source pixels: 255 * 0.5 / 1.5 = 85. Where the
// axes differ, the averaged rows are 127.5 and 255 and the middle one is 191.25; rounding to 128
// first would make it 191.5.
INSTANTIATE_TEST_SUITE_P(
    Filters, DrawScaledCase,
    ::testing::Values(
        ScaleCase{
            "SameSizeCopies", {{10, 20, 30}, {40, 50, 60}}, 3, 2, {{10, 20, 30}, {40, 50, 60}}},
        ScaleCase{"HalvingAveragesEachBlock",
                  {{0, 255, 0, 255}, {255, 0, 255, 0}, {0, 0, 255, 255}, {0, 0, 255, 255}},
                  2,
                  2,
                  {{128, 128}, {0, 255}}},
        // A point sample would give 0 or 255, a bilinear one 64: only the area weighs
        // the middle pixel by the half of it each target pixel covers.
        ScaleCase{"ShrinkingWeighsPartlyCoveredPixels", {{0, 255, 0}}, 2, 1, {{85, 85}}},
        ScaleCase{"EnlargingInterpolates", {{0, 255}}, 4, 1, {{0, 64, 191, 255}}},
        ScaleCase{"EachAxisFiltersOnItsOwn",
                  {{0, 255, 0, 255}, {255, 255, 255, 255}},
                  2,
                  3,
                  {{128, 128}, {191, 191}, {255, 255}}},
        ScaleCase{"FlatAreasStayExact",
                  {{77, 77, 77}, {77, 77, 77}},
                  7,
                  5,
                  std::vector<std::vector<uint8_t>>(5, std::vector<uint8_t>(7, 77))}),
    [](auto const& info) { return std::string(info.param.name); });

// Sample positions must follow from the whole destination and not from the clipped part, or a
// partial redraw would not match its surroundings. The unclipped drawing serves as the reference
// inside the clip.
TEST(DrawScaled, ClippingLeavesTheSamplingOfVisiblePixelsAlone) {
    const auto source = Ramp(7, 5);
    const PixelRect destination{3, 2, 17, 11};
    const PixelRect clip{8, 4, 6, 5};
    auto whole = Solid(30, 20, kBackground);
    DrawScaled(source, destination, {0, 0, 30, 20}, whole);
    auto clipped = Solid(30, 20, kBackground);
    DrawScaled(source, destination, clip, clipped);

    for (uint32_t y = 0; y < 20; ++y) {
        for (uint32_t x = 0; x < 30; ++x) {
            const bool inside = int32_t(x) >= clip.X && int32_t(x) < clip.Right() &&
                                int32_t(y) >= clip.Y && int32_t(y) < clip.Bottom();
            EXPECT_EQ(PixelAt(clipped, x, y), inside ? PixelAt(whole, x, y) : kBackground)
                << "at " << x << "," << y;
        }
    }
}

TEST(DrawScaled, DestinationReachingPastTheTargetDrawsOnlyItsPartInside) {
    const auto source = Ramp(10, 8);
    auto target = Solid(5, 5, kBackground);
    // Source and destination are the same size, so pixels are copied: target (0, 0) shows source
    // (3, 2). The clip reaches past the target as well, so the target's own bounds have to limit
    // the drawing.
    DrawScaled(source, {-3, -2, 10, 8}, {-100, -100, 200, 200}, target);
    for (uint32_t y = 0; y < 5; ++y) {
        for (uint32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelAt(target, x, y), PixelAt(source, x + 3, y + 2));
        }
    }
}

TEST(DrawScaled, EmptyDestinationOrClipDrawsNothing) {
    const auto source = Ramp(4, 4);
    auto target = Solid(6, 6, kBackground);
    // In turn: a destination without width, a clip without width, and a destination that starts
    // just past the 6 x 6 target although the clip would admit it.
    DrawScaled(source, {1, 1, 0, 4}, {0, 0, 6, 6}, target);
    DrawScaled(source, {1, 1, 4, 4}, {5, 0, 0, 6}, target);
    DrawScaled(source, {6, 6, 4, 4}, {0, 0, 10, 10}, target);
    EXPECT_EQ(target.Bytes, Solid(6, 6, kBackground).Bytes);
}

TEST(DrawScaled, PremultipliedSourceIsLaidOverWhatIsBelow) {
    // Half-transparent red, premultiplied, over white and over an opaque target.
    const auto red = Solid(2, 2, {128, 128, 0, 0}, PixelFormat::Bgra8Premultiplied);
    // Size 2 copies and size 3 enlarges, and both must blend alike. Red is 128 + 255 * 127 / 255 =
    // 255, the others 127; multiplying by alpha a second time would leave red near 191.
    for (int32_t size : {2, 3}) {
        auto target = Solid(3, 3, {255, 255, 255, 255});
        DrawScaled(red, {0, 0, size, size}, {0, 0, 3, 3}, target);
        EXPECT_EQ(PixelAt(target, 0, 0), (ui::Color{255, 255, 127, 127})) << "size " << size;
    }
}

// One grey byte a pixel draws exactly as its four-byte form, copied, shrunk, enlarged
// and clipped.
TEST(DrawScaled, GreyPixelsDrawAsTheirFourByteForm) {
    const auto wide = Ramp(9, 7);
    PixelBuffer grey{9, 7, PixelFormat::Grey8, {}};
    for (size_t i = 0; i < wide.Bytes.size(); i += 4) {
        // The first byte of each four is enough, since the ramp has equal colour channels.
        grey.Bytes.push_back(wide.Bytes[i]);
    }
    // The same size, a smaller one and a larger one that starts left of the target. The clip cuts
    // the top row of the second, and the left, right and bottom of the third.
    const PixelRect destinations[] = {{2, 3, 9, 7}, {1, 1, 4, 3}, {-5, 2, 23, 16}};
    for (auto const& at : destinations) {
        SCOPED_TRACE(testing::Message() << at.Width << " x " << at.Height);
        auto fromWide = Solid(20, 20, kBackground);
        auto fromGrey = Solid(20, 20, kBackground);
        const PixelRect clip{0, 2, 17, 15};
        DrawScaled(wide, at, clip, fromWide);
        DrawScaled(grey, at, clip, fromGrey);
        EXPECT_TRUE(fromGrey.Bytes == fromWide.Bytes);
    }
}
