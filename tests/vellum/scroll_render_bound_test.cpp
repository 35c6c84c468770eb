#include "ViewerHarness.h"
#include "platform/pdf/pdf_page.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

using namespace platform;

namespace {

// What the viewer may render once a scroll settles: the current page, the visible run
// after it, one page of look-ahead and two pages behind. The visible run is at most
// the pages that show in the window.
uint64_t RenderBudget(std::vector<Vellum::PDFPageInfo> const& pages, double top, double bottom) {
    const auto visible = std::count_if(pages.begin(), pages.end(), [&](auto const& page) {
        return page.VisibleExtent(top, bottom, false) > 0;
    });
    return 1 + static_cast<uint64_t>(visible) + 1 + 2;
}

class ScrollRenderBoundTest : public testing_support::ViewerHarness {};

TEST_F(ScrollRenderBoundTest, ScrollingTopToBottomRendersOnlyThePagesAroundEachStop) {
    // A scroll step moves the laid-out strip without laying it out again, but at each
    // stop the viewer looks for the current page from the first one and the check below
    // counts the visible pages over the whole strip, so a scroll through the document
    // costs the square of its page count. 500 pages keep this quick in a Debug build;
    // the benchmark scroll_render_bench scrolls through 2,000.
    constexpr uint64_t pageCount = 500;
    const auto path = Letters("long.pdf", static_cast<int>(pageCount));

    const uint64_t beforeLoad = pdf::PdfPage::RenderCount();
    Load(path); // fits the whole page: a scale near 0.74, above the preview's 0.5
    const uint64_t loadRenders = pdf::PdfPage::RenderCount() - beforeLoad;
    auto const& pages = inspect.Pages();
    ASSERT_EQ(pages.size(), pageCount);
    EXPECT_EQ(loadRenders, pageCount) << "the first page in full, a preview of every other";

    auto& scroller = *inspect.Scroller();
    const double viewport = scroller.ViewportHeight();
    uint64_t stops = 0;
    uint64_t budget = 0;
    uint64_t mostAtOneStop = 0;
    const uint64_t beforeScroll = pdf::PdfPage::RenderCount();
    while (scroller.VerticalOffset() < scroller.ScrollableHeight()) {
        const uint64_t beforeStop = pdf::PdfPage::RenderCount();
        scroller.ScrollByUser(std::nullopt, scroller.VerticalOffset() + viewport);
        ui.RunUntilIdle();
        ++stops;
        const double top = scroller.VerticalOffset();
        const uint64_t allowed = RenderBudget(pages, top, top + viewport);
        const uint64_t atStop = pdf::PdfPage::RenderCount() - beforeStop;
        ASSERT_LE(atStop, allowed) << "stop " << stops << " at " << top;
        budget += allowed;
        mostAtOneStop = std::max(mostAtOneStop, atStop);
    }
    const uint64_t scrollRenders = pdf::PdfPage::RenderCount() - beforeScroll;

    EXPECT_EQ(inspect.CurrentPage(), static_cast<int32_t>(pageCount - 1));
    EXPECT_LE(scrollRenders, budget);
    EXPECT_LE(scrollRenders, pageCount) << "no page is rendered twice";
    for (size_t i = 0; i < pages.size(); ++i) {
        ASSERT_EQ(pages[i].RenderScale(), pages[i].layoutScale) << "page " << i << " was passed";
    }

    RecordProperty("pages", std::to_string(pageCount));
    RecordProperty("load_renders", std::to_string(loadRenders));
    RecordProperty("stops", std::to_string(stops));
    RecordProperty("scroll_renders", std::to_string(scrollRenders));
    RecordProperty("scroll_render_budget", std::to_string(budget));
    RecordProperty("most_renders_at_one_stop", std::to_string(mostAtOneStop));
    std::cout << pageCount << " pages: " << loadRenders << " renders to load; " << stops
              << " stops rendered " << scrollRenders << " (budget " << budget << ", at most "
              << mostAtOneStop << " at one stop; every page at every stop would be "
              << pageCount * stops << ")\n";
}

} // namespace
