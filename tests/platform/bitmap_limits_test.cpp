#include "platform/imaging/bitmap_limits.h"

#include <gtest/gtest.h>

using platform::imaging::FitWithinBitmapLimits;
using platform::imaging::PixelSize;

namespace {

struct LimitCase {
    PixelSize requested;
    PixelSize fitted;
};

class BitmapLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(BitmapLimits, ScaleAnOversizedBitmapDownWithItsAspectKept) {
    EXPECT_EQ(FitWithinBitmapLimits(GetParam().requested), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapLimits,
    testing::Values(
        // Within the limits: unchanged, up to both limits exactly.
        LimitCase{{918, 1188}, {918, 1188}}, LimitCase{{16384, 4096}, {16384, 4096}},
        LimitCase{{1, 16384}, {1, 16384}},
        // One side too long.
        LimitCase{{40000, 400}, {16384, 163}}, LimitCase{{16385, 1}, {16384, 1}},
        LimitCase{{1, 100000}, {1, 16384}},
        // Too many pixels in all: a 200 × 200 inch page at scale 3 is 43200 pixels a side.
        LimitCase{{43200, 43200}, {8192, 8192}}, LimitCase{{10000, 10000}, {8192, 8192}},
        LimitCase{{16384, 16384}, {8192, 8192}},
        // Sides never fall to 0.
        LimitCase{{4000000000u, 2}, {16384, 1}},
        // A zero side is for the caller to refuse.
        LimitCase{{0, 100}, {0, 100}}));

} // namespace
