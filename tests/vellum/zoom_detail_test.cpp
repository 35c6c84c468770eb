// A zoom far in renders what is on screen of each page first, shown over the page's old
// bitmap stretched, and then the whole page; the screen shows the same pixels before and
// after the whole arrives.

#include "ViewerHarness.h"
#include "platform/pdf/pdf_page.h"
#include "platform/ui/compositor.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace platform;

class ZoomDetailTest : public testing_support::ViewerHarness {
protected:
    // Prose pages at scale 1 in 800 × 600, scrolled into the first page.
    void SetUp() override {
        Load(files.Document("prose.pdf", std::vector<fixtures::PageShape>(
                                             4, fixtures::PageShape{.proseLines = 60})),
             {{"scale", 1.0}, {"fitPolicy", -1}});
        inspect.Scroller()->ChangeView(std::nullopt, 200.0, std::nullopt);
        ui.RunUntilIdle();
    }

    // Lets the held work run, one item at a time, until the page shows a detail: the
    // part's render and its decode.
    void RunUntilDetailShows(ui::Image const& image) {
        while (!image.Detail().bitmap && ui.HeldBackgroundWork() > 0) {
            ui.ReleaseBackgroundWork(0);
            ui.RunUntilIdle();
        }
    }

    // Lets the held renders run one at a time, each to its end.
    void RunHeldWork() {
        ui.HoldBackgroundWork(false);
        while (ui.HeldBackgroundWork() > 0) {
            ui.ReleaseBackgroundWork(0);
            ui.RunUntilIdle();
        }
    }

    ui::Compositor compositor;
};

TEST_F(ZoomDetailTest, WhatIsOnScreenShowsSharpFirstAndTheWholePageReplacesItUnseen) {
    auto const& first = inspect.Pages()[0];
    ui.HoldBackgroundWork(true);
    const auto rendersBefore = pdf::PdfPage::RenderCount();
    Update({{"scale", 3.0}});
    ui.RunUntilIdle();
    ASSERT_GE(ui.HeldBackgroundWork(), 1u) << "the part's render";
    RunUntilDetailShows(*first.image);

    // The part is what the 800 × 600 view shows of the 1836 × 2376 page, which starts
    // 30 units (its margin) from the view's left edge and above its top; the page still
    // shows its bitmap at scale 1 below it.
    auto const& detail = first.image->Detail();
    ASSERT_NE(detail.bitmap, nullptr);
    EXPECT_EQ(first.image->Source()->PixelWidth(), 612u);
    EXPECT_EQ(detail.fullWidth, 1836u);
    EXPECT_EQ(detail.fullHeight, 2376u);
    const auto origin = ui::WindowToLocal(*first.image, {0, 0});
    ASSERT_TRUE(origin);
    ASSERT_EQ(origin->X, -30);
    ASSERT_GT(origin->Y, 0);
    EXPECT_EQ(detail.x, 0u);
    EXPECT_EQ(detail.y, uint32_t(origin->Y));
    EXPECT_EQ(detail.bitmap->PixelWidth(), 770u);
    EXPECT_EQ(detail.bitmap->PixelHeight(), 600u);
    const auto withDetail = compositor.Render(*window);

    RunHeldWork();
    EXPECT_EQ(first.image->Detail().bitmap, nullptr) << "the whole page took its place";
    EXPECT_EQ(first.image->Source()->PixelWidth(), 1836u);
    EXPECT_TRUE(compositor.Render(*window).Bytes == withDetail.Bytes);
    // The part, then the page and the one ahead of it.
    EXPECT_EQ(pdf::PdfPage::RenderCount() - rendersBefore, 1u + 2u);
}

// Where most of the page is on screen, or it shows no bitmap yet, the whole page is
// rendered at once, as before.
TEST_F(ZoomDetailTest, APageMostlyOnScreenIsRenderedWholeAtOnce) {
    const auto rendersBefore = pdf::PdfPage::RenderCount();
    // Two thirds of the 734 × 950 page show.
    Update({{"scale", 1.2}});
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Pages()[0].image->Detail().bitmap, nullptr);
    EXPECT_EQ(inspect.Pages()[0].RenderScale(), 1.2);
    EXPECT_EQ(pdf::PdfPage::RenderCount() - rendersBefore, 2u) << "the page and the next, whole";
}

// The same for pages turned a quarter in a horizontal strip, right to left, scrolled into
// the middle of a page: the part lies where the turned page shows, pixel for pixel.
TEST_F(ZoomDetailTest, ATurnedPageInAHorizontalStripShowsTheSamePixelsFromItsPart) {
    Load(files.Document("turned.pdf",
                        std::vector<fixtures::PageShape>(4, fixtures::PageShape{.proseLines = 60})),
         {{"scale", 1.0},
          {"fitPolicy", -1},
          {"horizontal", true},
          {"enableRTL", true},
          {"rotation", 90}});
    inspect.Scroller()->ChangeView(inspect.Scroller()->HorizontalOffset() + 200.0, 100.0,
                                   std::nullopt);
    ui.RunUntilIdle();
    ui.HoldBackgroundWork(true);
    Update({{"scale", 2.5}});
    ui.RunUntilIdle();
    ASSERT_GE(ui.HeldBackgroundWork(), 1u);
    const auto current = size_t(inspect.CurrentPage());
    auto const& shown = inspect.Pages()[current];
    RunUntilDetailShows(*shown.image);
    ASSERT_NE(shown.image->Detail().bitmap, nullptr) << "page " << current;
    const auto withDetail = compositor.Render(*window);

    RunHeldWork();
    EXPECT_EQ(shown.image->Detail().bitmap, nullptr);
    // Where that page lies on screen; the pages beside it may have been stretched still.
    const auto origin = ui::WindowToLocal(*shown.image, {0, 0});
    ASSERT_TRUE(origin);
    const auto area =
        imaging::Intersect({int32_t(-origin->X), int32_t(-origin->Y), int32_t(shown.scaledWidth),
                            int32_t(shown.scaledHeight)},
                           {0, 0, int32_t(withDetail.Width), int32_t(withDetail.Height)});
    ASSERT_FALSE(area.IsEmpty());
    const auto whole = compositor.Render(*window);
    size_t differing = 0;
    for (int32_t y = area.Y; y < area.Bottom(); ++y) {
        const size_t row = size_t(y) * withDetail.Stride() + size_t(area.X) * 4;
        differing += !std::equal(withDetail.Bytes.begin() + row,
                                 withDetail.Bytes.begin() + row + size_t(area.Width) * 4,
                                 whole.Bytes.begin() + row);
    }
    EXPECT_EQ(differing, 0u) << "rows of the page that changed";
}

} // namespace
