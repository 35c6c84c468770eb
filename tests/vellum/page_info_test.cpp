/*
 * Tests a single page record and its rendering without the control around it. The fixture writes a
 * one-page PDF, opens it through the asynchronous platform calls and wraps the page in a record
 * with a chosen layout scale and render scale. A render first claims its scale in the record, then
 * rasterises and decodes as background work, and sets the image only if the claim still stands.
 * Holding that work and releasing it piece by piece lets the tests choose which render finishes
 * first, or destroy or move the record in between.
 */
#include "PDFPageInfo.h"
#include "RenderQueue.h"
#include "pdf_fixtures.h"
#include "platform/pdf/pdf_document.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

using namespace platform;
using Vellum::PDFPageInfo;

namespace {

class PageInfoTest : public testing::Test {
protected:
    Dispatcher ui;
    fixtures::PdfFixtures files;

    // Each step must run to its end before GetResults is called, so background work may not be
    // held while a page is being made.
    std::shared_ptr<pdf::PdfPage> Page(fixtures::PageShape page = {}) {
        auto opening = storage::StorageFile::GetFileFromPathAsync(
            to_hstring(files.Document("page.pdf", {page}).string()));
        ui.RunUntilIdle();
        auto loading = pdf::PdfDocument::LoadFromFileWithPasswordAsync(opening.GetResults(), u"");
        ui.RunUntilIdle();
        return loading.GetResults()->GetPage(0);
    }

    // The render scale is only what the record states as already rendered. No bitmap is made, so
    // the image starts without a source.
    PDFPageInfo Record(double layoutScale, double renderScale, fixtures::PageShape page = {}) {
        return PDFPageInfo(std::make_shared<ui::Image>(), Page(page), layoutScale, renderScale);
    }
};

TEST_F(PageInfoTest, ConstructionTruncatesSizes) {
    auto record = Record(2.0, 0.0, {612.9f, 792.5f});
    EXPECT_EQ(record.pageWidth, 612u);
    EXPECT_EQ(record.pageHeight, 792u);
    // The page size is truncated before it is scaled: 612 × 2 = 1224, where 612.9 × 2 would give
    // 1225.
    EXPECT_EQ(record.scaledWidth, 1224u);
    EXPECT_EQ(record.scaledHeight, 1584u);
    EXPECT_EQ(record.top, 0);
    EXPECT_EQ(record.left, 0);
    EXPECT_EQ(record.RenderScale(), 0.0);
}

TEST_F(PageInfoTest, RenderMultipliesTheUnroundedPageSize) {
    auto record = Record(2.0, 0.0, {612.9f, 792.5f});
    auto rendering = Vellum::RenderQueue::Render(record, 2.0);
    ui.RunUntilIdle();
    ASSERT_EQ(rendering.Status(), AsyncStatus::Completed);
    ASSERT_TRUE(record.image->Source());
    // The bitmap uses the exact size, 612.9 × 2 = 1225.8 cut to 1225, so it can be a pixel larger
    // than the layout size of the same record.
    EXPECT_EQ(record.image->Source()->PixelWidth(), 1225u);
    EXPECT_EQ(record.image->Source()->PixelHeight(), 1585u);
}

TEST_F(PageInfoTest, BitmapSizesAtScale) {
    for (auto [scale, w, h] : {std::tuple{1.5, 918u, 1188u}, std::tuple{0.5, 306u, 396u}}) {
        auto record = Record(scale, 0.0);
        auto rendering = Vellum::RenderQueue::Render(record, scale);
        ui.RunUntilIdle();
        ASSERT_TRUE(record.image->Source());
        EXPECT_EQ(record.image->Source()->PixelWidth(), w);
        EXPECT_EQ(record.image->Source()->PixelHeight(), h);
        EXPECT_EQ(record.RenderScale(), scale);
    }
}

TEST_F(PageInfoTest, NeedsRenderBand) {
    auto page = Page();
    struct Case {
        double layout;
        double rendered;
        bool needs;
    };
    // A bitmap is good from the layout scale up to twice that scale, both ends included. At layout
    // 0.4 a preview of 0.5 will do, but 1.0 is above 0.8 and is rendered again to a smaller size.
    const Case cases[] = {
        {1.0, 0.0, true},  {1.0, 0.5, true},  {1.0, 1.0, false}, {1.0, 2.0, false},
        {1.0, 2.1, true},  {0.6, 1.0, false}, {0.4, 1.0, true},  {0.6, 0.5, true},
        {0.4, 0.5, false}, {0.3, 0.3, false},
    };
    for (auto const& c : cases) {
        PDFPageInfo record(std::make_shared<ui::Image>(), page, c.layout, c.rendered);
        EXPECT_EQ(record.NeedsRender(), c.needs) << c.layout << " / " << c.rendered;
    }
}

TEST_F(PageInfoTest, RenderBelowTheLayoutOfAGoodBitmapDoesNothing) {
    auto record = Record(1.0, 1.0);
    auto rendering = Vellum::RenderQueue::Render(record, 0.5);
    EXPECT_EQ(rendering.Status(), AsyncStatus::Completed) << "finished without a wait";
    EXPECT_EQ(record.RenderScale(), 1.0);
    // The record only stated a scale of 1.0, so an image still without a source proves that
    // nothing was drawn.
    EXPECT_FALSE(record.image->Source());
}

TEST_F(PageInfoTest, PreviewFinishingAfterAFullRenderIsDiscarded) {
    auto record = Record(1.0, 0.0);
    ui.HoldBackgroundWork(true);
    // The preview is queued first and so sits at index 0, with the full render at index 1. The
    // second call replaces the claim of 0.5 with 1.0.
    auto preview = Vellum::RenderQueue::Render(record, 0.5);
    auto full = Vellum::RenderQueue::Render(record, 1.0);
    EXPECT_EQ(record.RenderScale(), 1.0) << "the newer claim";
    ASSERT_EQ(ui.HeldBackgroundWork(), 2u);

    // The full render rasterises and decodes first...
    ui.ReleaseBackgroundWork(1);
    ui.RunUntilIdle();
    // The next step of the full render queues behind the waiting preview, at index 1 again, so the
    // loop ends when the preview alone is left.
    while (ui.HeldBackgroundWork() > 1) {
        ui.ReleaseBackgroundWork(1);
        ui.RunUntilIdle();
    }
    ASSERT_EQ(full.Status(), AsyncStatus::Completed);
    ASSERT_TRUE(record.image->Source());
    EXPECT_EQ(record.image->Source()->PixelWidth(), 612u);

    // ...then the preview arrives and must not replace it.
    while (ui.HeldBackgroundWork() > 0) {
        ui.ReleaseBackgroundWork(0);
        ui.RunUntilIdle();
    }
    EXPECT_EQ(preview.Status(), AsyncStatus::Completed);
    // A preview that had replaced the image would show here as a width of 306.
    EXPECT_EQ(record.image->Source()->PixelWidth(), 612u);
}

TEST_F(PageInfoTest, RenderOfADestroyedRecordTouchesNothing) {
    auto image = std::make_shared<ui::Image>();
    auto page = Page();
    IAsyncAction rendering;
    ui.HoldBackgroundWork(true);
    {
        // The record dies at the end of this block with its render still waiting, while the image
        // lives on through the test's own pointer and can be examined.
        PDFPageInfo record(image, page, 1.0, 0.0);
        rendering = Vellum::RenderQueue::Render(record, 1.0);
    }
    while (ui.HeldBackgroundWork() > 0) {
        ui.ReleaseBackgroundWork(0);
        ui.RunUntilIdle();
    }
    EXPECT_EQ(rendering.Status(), AsyncStatus::Completed);
    EXPECT_FALSE(image->Source()) << "the record was gone when the bitmap arrived";
}

TEST_F(PageInfoTest, MovedRecordKeepsItsClaimAndGetsItsBitmap) {
    // These records are made before the work is held, since opening their pages needs background
    // work to run.
    std::vector<PDFPageInfo> more;
    for (int i = 0; i < 20; ++i) {
        more.push_back(Record(1.0, 0.0));
    }
    std::vector<PDFPageInfo> pages;
    pages.push_back(Record(1.0, 0.0));
    ui.HoldBackgroundWork(true);
    auto rendering = Vellum::RenderQueue::Render(pages[0], 1.0);
    for (auto& record : more) {
        pages.push_back(std::move(record)); // grows the vector and moves the first record
    }
    while (ui.HeldBackgroundWork() > 0) {
        ui.ReleaseBackgroundWork(0);
        ui.RunUntilIdle();
    }
    EXPECT_EQ(rendering.Status(), AsyncStatus::Completed);
    // The render must find its record at the new address; a pointer kept to the old element would
    // dangle once the vector grew.
    EXPECT_EQ(pages[0].RenderScale(), 1.0);
    EXPECT_TRUE(pages[0].image->Source());
}

TEST_F(PageInfoTest, VisibleExtent) {
    auto record = Record(1.0, 0.0, {100, 200});
    record.top = 100; // a page from 100 to 300
    struct Case {
        double a, b;
        uint32_t extent;
    };
    // The extent is the overlap of the page with the range, whose ends may come in either order:
    // 250 to 600 and 600 to 250 both give 50. A range that only touches the page at 100 gives 0.
    const Case cases[] = {{250, 600, 50}, {0, 1000, 200}, {150, 200, 50},
                          {400, 500, 0},  {600, 250, 50}, {50, 100, 0}};
    for (auto const& c : cases) {
        EXPECT_EQ(record.VisibleExtent(c.a, c.b, false), c.extent) << c.a << ".." << c.b;
    }
    record.left = 100;
    // With top at 0, using the vertical axis by mistake would give 150 instead of 50.
    record.top = 0;
    EXPECT_EQ(record.VisibleExtent(0, 150, true), 50u) << "horizontal uses left and width";
}

} // namespace
