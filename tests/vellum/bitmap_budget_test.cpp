/*
 * Checks that the bitmaps kept for pages stay within a budget of bytes and that the pages nearest
 * the view are the ones that keep theirs. The order of previews is tested by itself; the other
 * tests measure one page, set the budget to a multiple of it, load forty equal pages and look at
 * which still hold a bitmap.
 */
#include "PreviewOrder.h"
#include "ViewerHarness.h"
#include "platform/pdf/pdf_page.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace platform;

namespace {

TEST(PreviewOrder, NearestFirstAlternatingAfterAndBeforeWithinReach) {
    struct Case {
        size_t current, count, reach;
        std::vector<size_t> order;
    };
    // The reach counts pages in all, the current one included: from page 1 with a reach of 5 come
    // 1, 2, 0, 3, 4. Once one side runs out the other goes on alone, as after 7 in the second row.
    // A current page past the end gives nothing.
    const Case cases[] = {
        {0, 4, 1000, {0, 1, 2, 3}},
        {5, 8, 1000, {5, 6, 4, 7, 3, 2, 1, 0}},
        {1, 1'000'000, 5, {1, 2, 0, 3, 4}},
        {999'999, 1'000'000, 3, {999'999, 999'998, 999'997}},
        {3, 3, 1000, {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Vellum::PreviewOrder(c.current, c.count, c.reach), c.order)
            << c.current << " of " << c.count << " within " << c.reach;
    }
}

class BitmapBudgetTest : public testing_support::ViewerHarness {
protected:
    size_t HeldBytes() const {
        auto const& pages = inspect.Pages();
        return std::accumulate(
            pages.begin(), pages.end(), size_t{0},
            [](size_t sum, auto const& page) { return sum + page.BitmapBytes(); });
    }
    std::vector<size_t> WithBitmaps() const {
        std::vector<size_t> held;
        for (size_t i = 0; i < inspect.Pages().size(); ++i) {
            if (inspect.Pages()[i].BitmapBytes() > 0) {
                held.push_back(i);
            }
        }
        return held;
    }
    // What one page rendered at scale 1 keeps, measured on a load with room for all.
    size_t PageBytes() {
        Load(Letters("one.pdf", 1), {{"scale", 1.0}, {"fitPolicy", -1}});
        return inspect.Pages()[0].BitmapBytes();
    }
};

TEST_F(BitmapBudgetTest, PreviewsStopOnceTheBudgetIsFull) {
    const size_t page = PageBytes();
    ASSERT_GT(page, 0u);
    // Previews (scale 0.5) of identical pages take at most what a full page takes.
    inspect.BitmapBudget() = 4 * page;
    // The counter belongs to the class and not to this control, so only the difference counts.
    const uint64_t before = pdf::PdfPage::RenderCount();
    Load(Letters("forty.pdf", 40), {{"scale", 1.0}, {"fitPolicy", -1}});
    const uint64_t renders = pdf::PdfPage::RenderCount() - before;
    EXPECT_LT(renders, 40u) << "the pass went on past a full budget";
    EXPECT_LE(HeldBytes(), inspect.BitmapBudget());
    const auto held = WithBitmaps();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.front(), 0u) << "the current page keeps its bitmap";
    // The indexes are distinct and ascending from 0, so a last one equal to size - 1 means no
    // gaps: {0, 1, 2} passes, {0, 1, 3} fails.
    EXPECT_EQ(held.back(), held.size() - 1) << "the pages kept are those nearest the view";
}

TEST_F(BitmapBudgetTest, FarthestBitmapsGoFirstAndComeBackInView) {
    const size_t page = PageBytes();
    inspect.BitmapBudget() = 6 * page;
    Load(Letters("forty.pdf", 40), {{"scale", 1.0}, {"fitPolicy", -1}});
    // Noted before scrolling, to tell later which bitmaps stayed and which are new.
    const auto previewed = WithBitmaps();

    // Page 20 at the top of the 600-px window (slots of 812 at scale 1).
    auto& scroller = *inspect.Scroller();
    // Page 20 starts at 20 × 812 = 16,240 and its slot is taller than the window, so it fills the
    // whole view.
    scroller.ScrollByUser(std::nullopt, 20 * 812.0);
    ui.RunUntilIdle();
    ASSERT_EQ(inspect.CurrentPage(), 20);
    EXPECT_LE(HeldBytes(), inspect.BitmapBudget());
    const auto held = WithBitmaps();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(inspect.Pages()[20].RenderScale(), 1.0) << "the page in view shows in full";
    EXPECT_TRUE(std::find(held.begin(), held.end(), 0u) == held.end())
        << "the first page, farthest away, let go of its bitmap";
    // Farthest first: of the pages previewed before the view (18 to 21 are rendered around
    // it), those kept are the nearest, down to some page, and no page past the view holds
    // a bitmap it did not hold after the load.
    std::vector<size_t> previews;
    std::copy_if(held.begin(), held.end(), std::back_inserter(previews),
                 [](size_t index) { return index < 18; });
    ASSERT_FALSE(previews.empty());
    for (const size_t index : previewed) {
        const bool kept = std::find(held.begin(), held.end(), index) != held.end();
        if (index < 18) {
            // The list is ascending, so its front is the lowest page kept: were that 7, pages 0 to
            // 6 must have lost their previews and those from 7 on kept them.
            EXPECT_EQ(kept, index >= previews.front())
                << "page " << index << ": " << testing::PrintToString(held);
        }
    }
    for (const size_t index : held) {
        EXPECT_TRUE(index <= 21 ||
                    std::find(previewed.begin(), previewed.end(), index) != previewed.end())
            << "page " << index;
    }
    for (size_t index = 18; index <= 21; ++index) {
        EXPECT_TRUE(std::find(held.begin(), held.end(), index) != held.end()) << index;
    }

    // Back at the top the distances are reversed: page 0 must be rendered in full again, and page
    // 20 has to make room.
    scroller.ScrollByUser(std::nullopt, 0);
    ui.RunUntilIdle();
    EXPECT_GT(inspect.Pages()[0].BitmapBytes(), 0u);
    EXPECT_EQ(inspect.Pages()[0].RenderScale(), 1.0) << "rendered again on its return";
    EXPECT_EQ(inspect.Pages()[20].BitmapBytes(), 0u) << "page 20 is now the farthest";
}

} // namespace
