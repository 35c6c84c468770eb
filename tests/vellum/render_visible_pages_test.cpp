#include "ViewerHarness.h"

#include <gtest/gtest.h>
#include <set>

namespace {

class RenderVisiblePagesTest : public testing_support::ViewerHarness {
protected:
    // Ten letter pages at scale 1 in 800 × 600, then laid out at 2.5 without rendering
    // or scrolling: every page needs a render at 2.5.
    void SetUp() override {
        Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
        // The order alone: pages rendered as if on screen while the view stays on the
        // first would otherwise count at their uncompressed size against the budget.
        inspect.BitmapBudget() = size_t{1} << 30;
        control->SetScale(2.5, 10, false);
        ui.RunUntilIdle();
    }

    std::set<size_t> RenderedAt(double scale) const {
        std::set<size_t> pages;
        for (size_t i = 0; i < inspect.Pages().size(); ++i) {
            if (inspect.Pages()[i].RenderScale() == scale) {
                pages.insert(i);
            }
        }
        return pages;
    }
};

TEST_F(RenderVisiblePagesTest, FirstPageRendersItselfAndTheNextButNothingBefore) {
    auto rendering = control->RenderVisiblePages(0);
    ui.RunUntilIdle();
    EXPECT_EQ(rendering.Status(), platform::AsyncStatus::Completed);
    EXPECT_EQ(RenderedAt(2.5), (std::set<size_t>{0, 1}));
}

TEST_F(RenderVisiblePagesTest, LastPageRendersItselfAndTwoBeforeButNothingAfter) {
    auto rendering = control->RenderVisiblePages(9);
    ui.RunUntilIdle();
    EXPECT_EQ(RenderedAt(2.5), (std::set<size_t>{7, 8, 9}));
}

class TallWindowTest : public RenderVisiblePagesTest {
protected:
    void SetUp() override {}
};

TEST_F(TallWindowTest, VisibleRunAfterThePageAndOneMoreAreRendered) {
    // In an 800 × 2000 window at scale 1, pages 0 to 2 share the window (slots of 812).
    // The load rendered page 0 at 1 and previews of the others at 0.5.
    window->SetClientSize({800, 2000});
    Load(Letters("ten.pdf", 10), {{"scale", 1.0}, {"fitPolicy", -1}});
    ASSERT_EQ(RenderedAt(1.0), (std::set<size_t>{0}));
    auto rendering = control->RenderVisiblePages(0);
    ui.RunUntilIdle();
    EXPECT_EQ(RenderedAt(1.0), (std::set<size_t>{0, 1, 2, 3}));
}

} // namespace
