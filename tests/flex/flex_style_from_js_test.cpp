// Reading React Native style objects: what the yoga table cannot show, because yoga's
// setters take lengths already parsed (unreadable values, nulls, non-objects).

#include "platform/react/flex_style_from_js.h"
#include "platform/react/json.h"

#include <gtest/gtest.h>

using namespace platform::ui::flex;
using platform::react::FlexStyleFromJS;
using platform::react::ParseJson;

namespace {

FlexStyle Read(char const* json) {
    return FlexStyleFromJS(ParseJson(json));
}

// Numbers are points and may have fractions; a string ending in % is a percentage, whose sign is
// kept: "-5%" gives -5 and is not clamped to 0.
TEST(FlexStyleFromJS, ReadsPointsPercentAndAuto) {
    FlexStyle const s = Read(R"({"width": 12.5, "height": "40%", "flexBasis": "auto",
                                 "minWidth": 3, "maxHeight": "-5%"})");
    EXPECT_EQ(s.width, Length::Points(12.5));
    EXPECT_EQ(s.height, Length::Percent(40));
    EXPECT_EQ(s.flexBasis, Length::Auto());
    EXPECT_EQ(s.minWidth, Length::Points(3));
    EXPECT_EQ(s.maxHeight, Length::Percent(-5));
}

// Each known key here has a value of the wrong type or an unknown word. Numeric strings are not
// converted for `flex` or `borderWidth`, "%" without a number is no length, and a key that is no
// layout property, such as `color`, does no harm.
TEST(FlexStyleFromJS, UnreadableValuesKeepTheDefaults) {
    FlexStyle const s = Read(R"({"width": null, "height": "tall", "minWidth": "%",
                                 "flexDirection": "diagonal", "flex": "1", "margin": true,
                                 "borderWidth": "2", "gap": null, "color": "red"})");
    FlexStyle const defaults;
    EXPECT_EQ(s.width, defaults.width);
    EXPECT_EQ(s.height, defaults.height);
    EXPECT_EQ(s.minWidth, defaults.minWidth);
    EXPECT_EQ(s.flexDirection, FlexDirection::Column);
    // Unset, which differs from a flex of 0.
    EXPECT_FALSE(s.flex.has_value());
    EXPECT_EQ(s.margin, defaults.margin);
    EXPECT_EQ(s.border, defaults.border);
    EXPECT_EQ(s.rowGap, 0);
}

// Valid JSON that is not an object must give a usable style, not an exception.
TEST(FlexStyleFromJS, NonObjectGivesDefaults) {
    FlexStyle const s = Read("[1, 2]");
    EXPECT_EQ(s.alignItems, Align::Stretch);
    EXPECT_EQ(s.width, Length::Auto());
}

// The more specific key wins: start or end over left or right, then horizontal or vertical, then
// the shorthand. Start is the left edge here and end the right one.
TEST(FlexStyleFromJS, EdgePrecedence) {
    FlexStyle const s = Read(R"({"margin": 1, "marginHorizontal": 2, "marginLeft": 3,
                                 "marginStart": 4, "marginVertical": 5, "paddingEnd": 6,
                                 "padding": 7, "borderWidth": 8, "borderTopWidth": 9,
                                 "left": 10, "start": 11, "bottom": "5%"})");
    // The left edge is offered 1, 2, 3 and 4, and marginStart's 4 wins; the right edge has only 1
    // and 2, so marginHorizontal decides.
    EXPECT_EQ(s.margin[kLeft], Length::Points(4));
    EXPECT_EQ(s.margin[kRight], Length::Points(2));
    EXPECT_EQ(s.margin[kTop], Length::Points(5));
    EXPECT_EQ(s.margin[kBottom], Length::Points(5));
    EXPECT_EQ(s.padding[kRight], Length::Points(6));
    EXPECT_EQ(s.padding[kLeft], Length::Points(7));
    // Border widths are plain numbers, not Lengths.
    EXPECT_EQ(s.border[kTop], 9);
    EXPECT_EQ(s.border[kBottom], 8);
    EXPECT_EQ(s.inset[kLeft], Length::Points(11));
    EXPECT_EQ(s.inset[kBottom], Length::Percent(5));
    // An edge that no key names keeps the default Length.
    EXPECT_EQ(s.inset[kTop], Length());
}

// `gap` sets both axes and `rowGap` then replaces its own: rows get 9, columns keep 4.
TEST(FlexStyleFromJS, GapShorthandYieldsToEachAxis) {
    FlexStyle const s = Read(R"({"gap": 4, "rowGap": 9})");
    EXPECT_EQ(s.rowGap, 9);
    EXPECT_EQ(s.columnGap, 4);
}

} // namespace
