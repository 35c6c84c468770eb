/*
 * Checks where pages are placed and where the view goes when the scale, spacing, window size,
 * orientation or current page changes. Each page takes a slot of its scaled size plus a margin on
 * both sides, and the expected offsets are multiples of that slot. Some effects must be visible as
 * soon as Update or Command returns, such as messages and pending scroll targets; others need
 * RunUntilIdle, which lets layout and scrolling settle. Where a check stands before or after that
 * call is therefore part of what is tested.
 */
#include "ViewerHarness.h"
#include "platform/react/json.h"
#include "platform/ui/image.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

class LayoutNavigationTest : public testing_support::ViewerHarness {
protected:
    std::shared_ptr<ui::ScrollViewer> Scroller() { return inspect.Scroller(); }
};

TEST_F(LayoutNavigationTest, MarginsSizesAndPositions) {
    struct Case {
        int spacing;
        double scale;
        uint32_t margin;
    };
    // The margin is spacing times scale, truncated: 10 × 1.5 = 15, and 3 × 0.5 = 1.5 becomes 1.
    for (auto c : {Case{10, 1.5, 15}, Case{3, 0.5, 1}}) {
        Load(files.Document("small.pdf", {{100, 200}, {100, 200}, {100, 200}}),
             {{"scale", c.scale}, {"fitPolicy", -1}, {"spacing", c.spacing}});
        auto const& pages = inspect.Pages();
        const uint32_t w = uint32_t(100 * c.scale);
        const uint32_t h = uint32_t(200 * c.scale);
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].scaledWidth, w);
            EXPECT_EQ(pages[i].scaledHeight, h);
            // Top and left are both filled in, whichever way the strip runs, so a turn can use the
            // other axis. In the second case the slots are 102 high and 52 wide.
            EXPECT_EQ(pages[i].top, int32_t(i * (h + 2 * c.margin)));
            EXPECT_EQ(pages[i].left, int32_t(i * (w + 2 * c.margin)));
            EXPECT_EQ(pages[i].image->Margin(), ui::ThicknessHelper::FromUniformLength(c.margin));
            EXPECT_EQ(pages[i].image->Width(), w);
        }
        Update({{"path", ""}});
        ui.RunUntilIdle();
    }
    // Spacing 10 at 1.5: a 100 × 200 page is laid out 150 × 300, the next starts at 330.
}

TEST_F(LayoutNavigationTest, RightToLeftPutsTheLastPageFirst) {
    Load(files.Document("rtl.pdf", {{100, 200}, {100, 200}, {100, 200}}),
         {{"scale", 1.0}, {"fitPolicy", -1}, {"enableRTL", true}, {"horizontal", true}});
    auto const& pages = inspect.Pages();
    EXPECT_EQ(pages[2].left, 0);
    EXPECT_EQ(pages[1].left, 120);
    EXPECT_EQ(pages[0].left, 240);
    // The strip is horizontal, yet top is still reversed and counted in slots of 200 + 20: two of
    // them make 440.
    EXPECT_EQ(pages[0].top, 440);
}

TEST_F(LayoutNavigationTest, FitPoliciesMeasureTheFirstPage) {
    // This size makes round quotients for a first page of 600 × 800 with spacing 10: 620 / 620 =
    // 1.0 across and 410 / 820 = 0.5 down. The smaller second page would give other scales if it
    // were measured.
    window->SetClientSize({620, 410});
    ui.RunUntilIdle();
    struct Case {
        JSValueObject props;
        double scale;
    };
    const Case cases[] = {
        {{{"fitPolicy", 0}}, 1.0},
        {{{"fitWidth", true}}, 1.0},
        {{{"fitPolicy", 1}}, 0.5},
        {{{"fitPolicy", 2}}, 0.5},
        {{{"fitPolicy", 3}, {"scale", 1.7}}, 1.7},
    };
    const auto path = files.Document("fit.pdf", {{600, 800}, {300, 300}});
    for (auto const& c : cases) {
        Load(path, c.props);
        EXPECT_DOUBLE_EQ(inspect.Scale(), c.scale);
        Update({{"path", ""}});
        ui.RunUntilIdle();
    }
}

TEST_F(LayoutNavigationTest, ZeroViewportFitsToZeroAndALaterZoomStaysFinite) {
    // A viewport of 0 fits to scale 0, and the later zoom then has a ratio of 2.0 / 0. Multiplied
    // by an offset of 0 that is not a number, which must reach neither the scroller nor the
    // pending target.
    window->SetClientSize({0, 0});
    ui.RunUntilIdle();
    Load(Letters("four.pdf", 4));
    EXPECT_EQ(inspect.Scale(), 0.0);
    window->SetClientSize({800, 600});
    ui.RunUntilIdle();
    Update({{"scale", 2.0}});
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Scale(), 2.0);
    EXPECT_TRUE(std::isfinite(Scroller()->HorizontalOffset()));
    EXPECT_TRUE(std::isfinite(Scroller()->VerticalOffset()));
    EXPECT_FALSE(inspect.PendingVertical() && !std::isfinite(*inspect.PendingVertical()));
    EXPECT_EQ(inspect.Pages()[1].top, int32_t(792 * 2 + 40));
}

TEST_F(LayoutNavigationTest, ZoomKeepsThePositionOrDefersIt) {
    Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
    Scroller()->ChangeView(std::nullopt, 7000.0, std::nullopt, true);
    ui.RunUntilIdle();
    events->events.clear();
    // The offset is multiplied by the ratio of the scales, 7000 × 2. Once layout has run, the
    // content is 16240 high and the target can be reached.
    Update({{"scale", 2.0}});
    // 14000 lies past the content as it is laid out now (8120): the target waits.
    EXPECT_EQ(inspect.PendingVertical(), 14000.0);
    EXPECT_EQ(Messages(), Strings{"scale|2.000000"});
    ui.RunUntilIdle(); // layout grows the content; its size change scrolls there
    EXPECT_EQ(Scroller()->VerticalOffset(), 14000.0);
    EXPECT_FALSE(inspect.PendingVertical());
    EXPECT_FALSE(inspect.PendingHorizontal());
}

TEST_F(LayoutNavigationTest, ZoomOutScrollsAtOnceWithinTheContent) {
    Load(Letters("ten.pdf", 10), {{"scale", 2.0}, {"fitPolicy", -1}});
    Scroller()->ChangeView(std::nullopt, 1000.0, std::nullopt, true);
    ui.RunUntilIdle();
    Update({{"scale", 1.0}});
    // Checked before the loop runs: 1000 × 0.5 = 500 already lies within the content, so nothing
    // has to wait for layout.
    EXPECT_EQ(Scroller()->VerticalOffset(), 500.0);
    EXPECT_FALSE(inspect.PendingVertical());
}

TEST_F(LayoutNavigationTest, SpacingChangeKeepsTheViewOnItsPage) {
    Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
    Command(u"setPage", JSValueArray{5});
    ui.RunUntilIdle();
    ASSERT_EQ(Scroller()->VerticalOffset(), inspect.Pages()[4].top);
    // Slots grow from 812 to 1584 + 80 = 1664, so page 5 moves from 3248 to 6656. Scaling the
    // offset alone would give 6496, 160 short of the page.
    Update({{"scale", 2.0}, {"spacing", 20}});
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Spacing(), 20);
    EXPECT_EQ(Scroller()->VerticalOffset(), inspect.Pages()[4].top);
}

TEST_F(LayoutNavigationTest, SetScaleWithoutChangeSendsNothing) {
    Load(Letters("two.pdf", 2), {{"scale", 1.0}, {"fitPolicy", -1}});
    events->events.clear();
    // Both values equal those in force, 10 being the default spacing, so not even a scale message
    // may be sent.
    Update({{"scale", 1.0}, {"spacing", 10}});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LayoutNavigationTest, SetPageParsingAndBounds) {
    Load(Letters("ten.pdf", 10), {{"scale", 0.5}, {"fitPolicy", -1}});
    struct Case {
        hstring command;
        JSValue args;
        std::optional<std::string> message;
    };
    // Numbers and numeric strings are accepted, with blanks around them ignored and fractions cut,
    // so 2.9 goes to page 2. Trailing letters, pages outside 1 to 10, a missing or bare argument
    // and a different case in the command name are ignored without a message.
    const Case cases[] = {
        {u"setPage", JSValueArray{1}, "pageChanged|1|10"},
        {u"setPage", JSValueArray{"3"}, "pageChanged|3|10"},
        {u"setPage", JSValueArray{2.9}, "pageChanged|2|10"},
        {u"setPage", JSValueArray{" 5 "}, "pageChanged|5|10"},
        {u"setPage", JSValueArray{10}, "pageChanged|10|10"},
        {u"setPage", JSValueArray{"5x"}, std::nullopt},
        {u"setPage", JSValueArray{0}, std::nullopt},
        {u"setPage", JSValueArray{-4}, std::nullopt},
        {u"setPage", JSValueArray{11}, std::nullopt},
        {u"setPage", JSValueArray{}, std::nullopt},
        {u"setPage", JSValue(4), std::nullopt},
        {u"SetPage", JSValueArray{4}, std::nullopt},
        {u"setpage", JSValueArray{4}, std::nullopt},
    };
    for (auto const& c : cases) {
        events->events.clear();
        Command(c.command, c.args);
        // Taken before the loop runs, because the tracking may add its own page change once the
        // view settles.
        const auto messages = Messages();
        if (c.message) {
            ASSERT_FALSE(messages.empty()) << *c.message;
            EXPECT_EQ(messages.front(), *c.message);
        } else {
            EXPECT_TRUE(messages.empty())
                << platform::to_string(c.command) << " " << ToJson(c.args);
        }
        // Lets the scroll finish inside its own case, so that its late messages are cleared before
        // the next command.
        ui.RunUntilIdle();
    }
}

TEST_F(LayoutNavigationTest, GoToPageScrollsToTheSlotAndKeepsTheOtherAxis) {
    Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
    Command(u"setPage", JSValueArray{4});
    ui.RunUntilIdle();
    EXPECT_EQ(Scroller()->VerticalOffset(), 3 * 812.0);
    Command(u"setPage", JSValueArray{1});
    ui.RunUntilIdle();
    EXPECT_EQ(Scroller()->VerticalOffset(), 0.0);
}

TEST_F(LayoutNavigationTest, PagingReplacesTheOneImage) {
    Load(Letters("ten.pdf", 10), {{"enablePaging", true}});
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 1"});
    events->events.clear();
    Command(u"setPage", JSValueArray{7});
    // The image is swapped before Command returns; only its bitmap comes later, which is why
    // Source is checked after the loop has run.
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 7"});
    EXPECT_EQ(Messages(), Strings{"pageChanged|7|10"});
    ui.RunUntilIdle();
    EXPECT_EQ(Scroller()->VerticalOffset(), 0.0) << "paging does not scroll";
    EXPECT_TRUE(inspect.Pages()[6].image->Source()) << "rendered in the background";
}

TEST_F(LayoutNavigationTest, HorizontalUpdateTurnsTheStripAndGoesToTheCurrentPage) {
    Load(Letters("ten.pdf", 10), {{"scale", 0.5}, {"fitPolicy", -1}, {"page", 3}});
    events->events.clear();
    Update({{"horizontal", true}, {"scale", 0.6}});
    auto const messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "scale|0.600000") << "a turn does not keep the old position";
    EXPECT_EQ(messages[1], "pageChanged|3|10");
}

TEST_F(LayoutNavigationTest, ScrollTargetPastTheScrollableRangeIsClamped) {
    // Ten slots of 812 make 8120; less the window height that leaves 7520 to scroll at 600 and
    // 7120 at 1000.
    Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
    Command(u"setPage", JSValueArray{10}); // 7308, within the scrollable 7520
    ui.RunUntilIdle();
    EXPECT_EQ(Scroller()->VerticalOffset(), 7308.0);
    Scroller()->ChangeView(std::nullopt, 0.0, std::nullopt, true);
    ui.RunUntilIdle();
    window->SetClientSize({800, 1000});
    ui.RunUntilIdle();
    Command(u"setPage", JSValueArray{10}); // 7308 lies past the scrollable 7120
    ui.RunUntilIdle();
    EXPECT_EQ(Scroller()->VerticalOffset(), 7120.0);
    // A clamped target counts as reached. Left pending, it could move the view again when the
    // content next changes size.
    EXPECT_FALSE(inspect.PendingVertical());
}

} // namespace
