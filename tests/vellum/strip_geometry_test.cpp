/*
 * Checks the arithmetic that turns spacing, page size and viewport size into margins and scales,
 * calling each function on plain numbers without a control.
 */
#include "StripGeometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Vellum;

TEST(StripGeometry, MarginIsSpacingTimesScaleTruncated) {
    EXPECT_EQ(PageMargin(10, 1.5), 15u);
    // 3 × 0.5 is 1.5, and the fraction is dropped, not rounded up to 2.
    EXPECT_EQ(PageMargin(3, 0.5), 1u);
    EXPECT_EQ(PageMargin(10, 0), 0u);
    EXPECT_EQ(PageMargin(0, 2), 0u);
}

// The page is measured with the spacing on both sides: the width gives 620 / (600 + 2 × 10) = 1,
// the height 410 / (800 + 2 × 10) = 0.5.
TEST(StripGeometry, FitScaleByPolicy) {
    // A first page 600 × 800, spacing 10, viewport 620 × 410.
    EXPECT_DOUBLE_EQ(*FitScale(0, 600, 800, 620, 410, 10), 1.0);
    EXPECT_DOUBLE_EQ(*FitScale(1, 600, 800, 620, 410, 10), 0.5);
    EXPECT_DOUBLE_EQ(*FitScale(2, 600, 800, 620, 410, 10), 0.5) << "the smaller quotient";
    // Here the width is the limit: 310 / 620 = 0.5 against 4100 / 820 = 5.
    EXPECT_DOUBLE_EQ(*FitScale(2, 600, 800, 310, 4100, 10), 0.5);
    // An unknown policy gives an empty result, so callers must test it before dereferencing.
    EXPECT_FALSE(FitScale(3, 600, 800, 620, 410, 10));
    EXPECT_FALSE(FitScale(-1, 600, 800, 620, 410, 10));
    EXPECT_EQ(*FitScale(2, 600, 800, 0, 0, 10), 0.0) << "an empty viewport gives scale 0";
}

// Casting a double outside the target's range is undefined behaviour in C++, so the helpers clamp
// to the type's limits and turn NaN into 0.
TEST(StripGeometry, TruncationSaturatesInsteadOfMisbehaving) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TruncateToUInt32(std::nan("")), 0u);
    EXPECT_EQ(TruncateToUInt32(-5.5), 0u);
    EXPECT_EQ(TruncateToUInt32(1e20), 4294967295u);
    EXPECT_EQ(TruncateToUInt32(inf), 4294967295u);
    EXPECT_EQ(TruncateToUInt32(2.99), 2u);
    EXPECT_EQ(TruncateToInt32(-2.99), -2);
    EXPECT_EQ(TruncateToInt32(-inf), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncateToInt32(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}
