// Dark pages: lightness turned over, hue and saturation kept.
#include "platform/imaging/invert_lightness.h"

#include <array>
#include <gtest/gtest.h>

using platform::imaging::InvertLightness;

namespace {

using Bgr = std::array<uint8_t, 3>;

// The pixel is passed by value, so the caller's copy stays as it was and can be compared with the
// result.
Bgr Inverted(Bgr pixel) {
    InvertLightness(pixel.data());
    return pixel;
}

TEST(InvertLightnessTest, PaperTurnsBlackInkWhiteAndColoursKeepTheirHue) {
    struct Case {
        Bgr light;
        Bgr dark;
    };
    // The expected values all follow from adding 255 - (max + min) to each channel. For 50, 100,
    // 200 that is 255 - 250 = 5, giving 55, 105, 205; for 230, 240, 250 it is -225, giving 5, 15,
    // 25.
    for (const Case c : {
             Case{{255, 255, 255}, {0, 0, 0}}, Case{{0, 0, 0}, {255, 255, 255}},
             Case{{128, 128, 128}, {127, 127, 127}},
             Case{{0, 0, 255}, {0, 0, 255}},       // pure red: lightness one half already
             Case{{50, 100, 200}, {55, 105, 205}}, // a shade of orange, a little lighter
             Case{{230, 240, 250}, {5, 15, 25}},   // pale blue-grey paper, a dark blue-grey
         }) {
        EXPECT_EQ(Inverted(c.light), c.dark);
    }
}

TEST(InvertLightnessTest, TwiceGivesEveryPixelBack) {
    // Steps of 3 and 5 both divide 255, so the ends of the range are still reached while the loop
    // stays at about 1.1 million pixels.
    for (int b = 0; b < 256; b += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int r = 0; r < 256; ++r) {
                const Bgr pixel{uint8_t(b), uint8_t(g), uint8_t(r)};
                ASSERT_EQ(Inverted(Inverted(pixel)), pixel);
            }
        }
    }
}

TEST(InvertLightnessTest, AnAreaIsClippedToTheFrameAndTheFourthByteStays) {
    platform::imaging::PixelBuffer frame;
    frame.Width = 3;
    frame.Height = 2;
    frame.Format = platform::imaging::PixelFormat::Bgrx8;
    frame.Bytes.assign(size_t(frame.Stride()) * frame.Height, 255);
    // The area starts at column 2 of row 1 and runs far past the 3 by 2 frame, so one pixel is
    // left inside it: 1 * 3 + 2 = 5.
    InvertLightness(frame, {2, 1, 10, 10});
    for (uint32_t i = 0; i < frame.Width * frame.Height; ++i) {
        const uint8_t expected = i == 5 ? 0 : 255;
        EXPECT_EQ(frame.Bytes[i * 4], expected) << i;
        EXPECT_EQ(frame.Bytes[i * 4 + 3], 255) << i;
    }
}

} // namespace
