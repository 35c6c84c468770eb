#include "platform/ui/text/draw_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace platform::imaging;
using namespace platform::ui;
using namespace platform::ui::text;

namespace {

constexpr Color kBlack{255, 0, 0, 0};
constexpr Color kWhite{255, 255, 255, 255};

PixelBuffer White(uint32_t width, uint32_t height) {
    PixelBuffer frame{width, height, PixelFormat::Bgrx8, {}};
    frame.Bytes.assign(size_t{width} * height * 4, 255);
    return frame;
}

Color At(PixelBuffer const& frame, int32_t x, int32_t y) {
    uint8_t const* p = &frame.Bytes[(size_t(y) * frame.Width + size_t(x)) * 4];
    return {p[3], p[2], p[1], p[0]};
}

// The smallest rectangle holding every pixel that is not white.
PixelRect Ink(PixelBuffer const& frame) {
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int32_t y = 0; y < int32_t(frame.Height); ++y) {
        for (int32_t x = 0; x < int32_t(frame.Width); ++x) {
            if (At(frame, x, y) != kWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left, bottom - top};
}

bool Inside(PixelRect inner, PixelRect outer) {
    return Intersect(inner, outer) == inner;
}

// The measured box at `origin`, grown to whole pixels.
PixelRect Box(TextLayout const& layout, Point origin) {
    const auto left = int32_t(std::floor(origin.X));
    const auto top = int32_t(std::floor(origin.Y));
    return {left, top, int32_t(std::ceil(origin.X + layout.Size().Width)) - left,
            int32_t(std::ceil(origin.Y + layout.Size().Height)) - top};
}

} // namespace

TEST(DrawText, HelloIsDarkAndAntiAliasedInsideItsMeasuredBoxOnly) {
    TextLayout layout({{"Hello", 14, FontWeight::Normal, kBlack}});
    for (Point origin : {Point{10, 10}, Point{20.4, 7.6}}) {
        auto frame = White(120, 50);
        DrawText(layout, origin, {0, 0, 120, 50}, frame);
        const PixelRect box = Box(layout, origin);
        const PixelRect ink = Ink(frame);
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(Inside(ink, box))
            << ink.X << "," << ink.Y << " " << ink.Width << "x" << ink.Height;
        // The ink fills the width, and the height from cap to baseline.
        EXPECT_GE(ink.Width, box.Width - 3);
        EXPECT_GE(ink.Height, 9);
        std::set<uint8_t> levels;
        int dark = 0;
        for (int32_t y = box.Y; y < box.Bottom(); ++y) {
            for (int32_t x = box.X; x < box.Right(); ++x) {
                const Color c = At(frame, x, y);
                EXPECT_TRUE(c.R == c.G && c.G == c.B);
                levels.insert(c.R);
                dark += c.R < 64;
            }
        }
        EXPECT_GT(dark, 40);
        EXPECT_TRUE(levels.contains(0));
        EXPECT_GE(levels.size(), 8u) << "anti-aliased edges have grey levels";
    }
}

TEST(DrawText, TwoSpansDrawWithinTheirMeasuredExtent) {
    TextLayout layout({{"page ", 14, FontWeight::Normal, kBlack},
                       {"12 of 340", 20, FontWeight::Bold, {255, 200, 0, 0}}});
    auto frame = White(200, 60);
    DrawText(layout, {5, 5}, {0, 0, 200, 60}, frame);
    const PixelRect box = Box(layout, {5, 5});
    const PixelRect ink = Ink(frame);
    EXPECT_TRUE(Inside(ink, box));
    EXPECT_GE(ink.Width, box.Width - 3);
    // The bold span is drawn in its own colour.
    bool red = false;
    for (int32_t x = box.X + box.Width / 2; x < box.Right(); ++x) {
        for (int32_t y = box.Y; y < box.Bottom(); ++y) {
            const Color c = At(frame, x, y);
            red |= c == Color{255, 200, 0, 0};
        }
    }
    EXPECT_TRUE(red);
}

TEST(DrawText, NothingIsDrawnOutsideTheClip) {
    TextLayout layout({{"Clipped text", 16, FontWeight::Bold, kBlack}});
    const PixelRect clip{30, 8, 40, 10};
    auto frame = White(150, 40);
    DrawText(layout, {4, 4}, clip, frame);
    const PixelRect ink = Ink(frame);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Inside(ink, clip));
    // Text hanging out of the frame is cut at its edge.
    auto small = White(20, 10);
    DrawText(layout, {-5, -4}, {-100, -100, 400, 400}, small);
    EXPECT_FALSE(Ink(small).IsEmpty());
}

TEST(DrawText, TranslucentAndTransparentColours) {
    struct Case {
        uint8_t alpha;
        uint8_t darkest;
    };
    for (auto const& c : std::vector<Case>{{0, 255}, {128, 127}, {255, 0}}) {
        TextLayout layout({{"H", 30, FontWeight::Bold, {c.alpha, 0, 0, 0}}});
        auto frame = White(40, 40);
        DrawText(layout, {2, 2}, {0, 0, 40, 40}, frame);
        uint8_t darkest = 255;
        for (uint32_t n = 0; n < frame.Bytes.size(); n += 4) {
            darkest = std::min(darkest, frame.Bytes[n]);
        }
        EXPECT_EQ(darkest, c.darkest) << int(c.alpha);
    }
}
