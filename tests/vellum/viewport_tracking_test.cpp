/*
 * Checks how the viewer follows its user: which page is current, what scrolls, taps and wheel
 * turns report, and which pages are rendered once the view settles. Most tests start from the
 * fixture's document with the events of its load cleared, act on the scroller or the window, run
 * the dispatcher until it is idle and compare the recorded messages. Messages add up until a test
 * clears them. They count pages from 1, while the inspected state and the page functions count
 * from 0.
 */
#include "PageTracking.h"
#include "ViewerHarness.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

// Ten letter pages at scale 1 with spacing 10: slots of 812, page i from 812 i to
// 812 i + 792, in an 800 × 600 window.
class ViewportTrackingTest : public testing_support::ViewerHarness {
protected:
    void SetUp() override {
        Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
        events->events.clear();
    }
    void ScrollTo(double v) {
        inspect.Scroller()->ScrollByUser(std::nullopt, v);
        ui.RunUntilIdle();
    }
};

TEST_F(ViewportTrackingTest, CurrentPageRule) {
    auto const& pages = inspect.Pages();
    struct Case {
        double offset;
        double viewport;
        size_t page;
    };
    // Page 2 spans 1624 to 2416. The first visible page is current if it shows more than half of
    // the viewport or of itself; otherwise the next one is. At 2124 its 292 is below both 300 and
    // 396, so page 3 is current. At 2000 with a viewport of 1000, its 416 is below 500 but above
    // 396, so it stays.
    const Case cases[] = {
        {0, 600, 0},     {2124, 600, 3}, // page 2 shows 292: under half of both, so the next page
        {1900, 600, 2},                  // page 2 shows 516: more than half of the viewport
        {2000, 1000, 2},                 // page 2 shows 416 of 1000, but more than half of itself
        {7400, 600, 9},                  // the first visible page is the last: it stays
        {8101, 19, 9},                   // nothing visible: the last page
    };
    for (auto const& c : cases) {
        // The rule is called directly on the laid-out pages, so the cases can use viewports that
        // differ from the window's 600.
        EXPECT_EQ(Vellum::FindCurrentPage(pages, c.offset, c.viewport, false), c.page)
            << c.offset << " + " << c.viewport;
    }
}

TEST_F(ViewportTrackingTest, ScrollingReportsOnlyPageChanges) {
    ScrollTo(1700); // page 2 (index 2) shows 716 of 792
    EXPECT_EQ(Messages(), Strings{"pageChanged|3|10"});
    ScrollTo(1800);
    EXPECT_EQ(Messages(), Strings{"pageChanged|3|10"}) << "within the page: nothing";
    ScrollTo(2124);
    EXPECT_EQ(Messages(), (Strings{"pageChanged|3|10", "pageChanged|4|10"}));
    EXPECT_EQ(inspect.CurrentPage(), 3);
}

TEST_F(ViewportTrackingTest, SettledViewRendersThePagesAroundIt) {
    // This puts the top of page 5 at the top of the window, which shows no other page. Pages 3 and
    // 4 are the two rendered behind it and page 6 is the one ahead.
    ScrollTo(812 * 5);
    auto const& pages = inspect.Pages();
    for (size_t i : {3u, 4u, 5u, 6u}) {
        EXPECT_EQ(pages[i].RenderScale(), 1.0) << "page " << i;
    }
    EXPECT_EQ(pages[9].RenderScale(), 0.5) << "far pages keep their preview";
}

TEST_F(ViewportTrackingTest, ViewChangeDuringALoadIsDropped) {
    Update({{"path", Letters("other.pdf", 3).string()}});
    // The load has to be under way here. If it had already finished, the view change below would
    // be an ordinary one and the test would prove nothing.
    ASSERT_TRUE(inspect.Lock().HeldExclusively());
    inspect.Scroller()->ViewChanged(inspect.Scroller(),
                                    ui::ScrollViewerViewChangedEventArgs{false});
    EXPECT_EQ(inspect.CurrentPage(), 0);
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|3", "loadComplete|3|612|792|"}));
}

TEST_F(ViewportTrackingTest, TapHitsThePageOrItsMarginOrTheCurrentPage) {
    // Tolerance 10 × 1 × 2 = 20 past each page's far edge. The view is scrolled by 500,
    // which the reported position leaves out.
    ScrollTo(500);
    struct Case {
        float y;
        std::string message;
    };
    const Case cases[] = {
        {100.7f, "pageSingleTap|1|10|100"},
        {305, "pageSingleTap|1|10|305"}, // 805: in the margin after page 1, within tolerance
        {313, "pageSingleTap|2|10|313"}, // 813
    };
    for (auto const& c : cases) {
        events->events.clear();
        // Fractions are cut off, not rounded: 10.9 is reported as 10 and 100.7 as 100.
        window->PointerTapped({10.9f, c.y});
        ui.RunUntilIdle();
        EXPECT_EQ(Messages(), Strings{c.message});
    }
    EXPECT_EQ(inspect.Scroller()->FocusState(), ui::FocusState::Pointer);
    // 1624 is both the end of page 1's tolerance and the start of page 2. The earlier page gets
    // it, so the tolerance includes its end.
    EXPECT_EQ(*Vellum::FindTappedPage(inspect.Pages(), 10, 812 + 792 + 20, 20, false), 1u);
    // The last page ends at 8100 and its tolerance at 8120, so 8121 hits no page.
    EXPECT_FALSE(Vellum::FindTappedPage(inspect.Pages(), 10, 8121, 20, false).has_value());
}

// The second page ends at 1604 and its tolerance at 1624, so a tap at 1900 hits neither page.
// Loading with page 2 makes the current page differ from the first, which shows which of them the
// report falls back to.
TEST_F(ViewportTrackingTest, TapPastTheLastPageReportsTheCurrentPage) {
    window->SetClientSize({800, 2000});
    Load(Letters("two.pdf", 2), {{"scale", 1.0}, {"fitPolicy", -1}, {"page", 2}});
    events->events.clear();
    window->PointerTapped({10, 1900});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"pageSingleTap|2|10|1900"});
}

TEST_F(ViewportTrackingTest, TapPositionIsRelativeToTheControlWithoutScrollOffsets) {
    ScrollTo(812 * 2);
    events->events.clear();
    // In the strip this tap is at 1624 + 250.2, inside the third page, but the message gives 250.
    window->PointerTapped({100.7f, 250.2f});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"pageSingleTap|3|100|250"});
}

TEST_F(ViewportTrackingTest, DoubleTapZoomsUpToMaxScale) {
    window->PointerDoubleTapped({10, 10});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"scale|1.200000"});
    Update({{"maxScale", 1.2}});
    events->events.clear();
    window->PointerDoubleTapped({10, 10});
    ui.RunUntilIdle();
    EXPECT_TRUE(Messages().empty()) << "at maxScale nothing changes";
}

// A double tap multiplies the scale by 1.2. The script's 0.5 stands although it is below minScale,
// and the tap takes it to 0.6 rather than up to 2.
TEST_F(ViewportTrackingTest, DoubleTapBelowMinScaleIsNotLiftedToIt) {
    Update({{"minScale", 2.0}, {"scale", 0.5}});
    ui.RunUntilIdle();
    events->events.clear();
    window->PointerDoubleTapped({10, 10});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"scale|0.600000"});
}

TEST_F(ViewportTrackingTest, WheelZoomsWithControlAndScrollsWithout) {
    Update({{"minScale", 0.5}, {"maxScale", 1.44}});
    struct Case {
        int32_t delta;
        bool control;
        std::optional<std::string> message;
    };
    // The cases build on each other's scale. Each 120 of delta is a factor of 1.2: -240 divides
    // 1.44 by 1.44, and -720 would lead to about 0.33 but stops at minScale. The third turn finds
    // the scale at maxScale already, and a delta of 40 is too small to zoom.
    const Case cases[] = {
        {120, true, "scale|1.200000"},  {120, true, "scale|1.440000"},  {120, true, std::nullopt},
        {-240, true, "scale|1.000000"}, {-720, true, "scale|0.500000"}, {40, true, std::nullopt},
    };
    for (auto const& c : cases) {
        events->events.clear();
        window->PointerWheelChanged({400, 300}, c.delta,
                                    c.control ? ui::VirtualKeyModifiers::Control
                                              : ui::VirtualKeyModifiers::None);
        ui.RunUntilIdle();
        auto const messages = Messages();
        if (c.message) {
            // This has to stop the test, because front() on an empty vector is undefined. Only the
            // first message is compared; others may follow it.
            ASSERT_FALSE(messages.empty()) << c.delta;
            EXPECT_EQ(messages.front(), *c.message);
        } else {
            EXPECT_TRUE(messages.empty()) << c.delta;
        }
    }
    const double scale = inspect.Scale();
    const double before = inspect.Scroller()->VerticalOffset();
    window->PointerWheelChanged({400, 300}, 40, ui::VirtualKeyModifiers::Control);
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Scroller()->VerticalOffset(), before) << "handled: no scroll either";

    // Without Control a negative delta scrolls down, so the offset grows while the scale stays as
    // the table left it.
    window->PointerWheelChanged({400, 300}, -240, ui::VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Scale(), scale);
    EXPECT_GT(inspect.Scroller()->VerticalOffset(), before);
}

} // namespace

// A zoom shows the old bitmaps scaled at once, then renders what is visible at the new
// scale, wherever the view stands: at the top of the strip a zoom moves nothing, and the
// page must still come out sharp.
TEST_F(ViewportTrackingTest, AZoomRendersTheVisiblePagesAtTheNewScaleEvenWhereTheViewStays) {
    ASSERT_EQ(inspect.Scroller()->VerticalOffset(), 0);
    // The cases run in this order on one view: the wheel takes 1 to 1.2, the script sets 1.5
    // outright, and the double tap multiplies that to 1.8.
    const struct {
        const char* what;
        std::function<void()> zoom;
        double scale;
    } cases[] = {
        {"Control and the wheel",
         [&] {
             window->PointerWheelChanged({400, 300}, 120, ui::VirtualKeyModifiers::Control);
         },
         1.2},
        {"the script's scale",
         [&] {
             Update({{"scale", 1.5}});
         },
         1.5},
        {"a double tap",
         [&] {
             window->PointerDoubleTapped({10, 10});
         },
         1.8},
    };
    for (auto const& c : cases) {
        c.zoom();
        ui.RunUntilIdle();
        // The expected scale is compared with a tolerance for rounding, since 1.5 × 1.2 need not
        // be exactly the literal 1.8. The page's render scale must equal the view's own value
        // exactly.
        EXPECT_DOUBLE_EQ(inspect.Scale(), c.scale) << c.what;
        EXPECT_EQ(inspect.Pages()[0].RenderScale(), inspect.Scale()) << c.what;
    }
}
