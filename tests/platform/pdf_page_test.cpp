/*
 * Renders pages of fixture PDFs and checks the resulting pixels, sizes and errors. A document is
 * opened from a file, one of its pages is rendered into an in-memory stream, and that stream is
 * loaded into a bitmap whose decoded pixels are probed at points worked out from the destination
 * size. The operations are coroutines driven by the fixture's dispatcher, so a test goes through
 * Await, AwaitFailure or RunUntilIdle before it looks at a result. Failure tests leave out the
 * bitmap and look at the error and the stream, which must stay empty.
 */
#include "await_operation.h"
#include "pdf_fixtures.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_page.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform;
using platform::imaging::BitmapImage;
using platform::imaging::PixelBuffer;
using platform::pdf::PdfDocument;
using platform::pdf::PdfPage;
using platform::pdf::PdfPageRenderOptions;
using platform::storage::InMemoryRandomAccessStream;
using platform::storage::StorageFile;
using testing_support::Await;
using testing_support::AwaitFailure;

namespace {

// The path is taken by value because a coroutine keeps its parameters in its frame; a reference to
// a caller's temporary could dangle after the first suspension.
IAsyncOperation<std::shared_ptr<PdfDocument>> Open(std::filesystem::path path) {
    auto file = co_await StorageFile::GetFileFromPathAsync(to_hstring(path.string()));
    co_return co_await PdfDocument::LoadFromFileWithPasswordAsync(file, u"");
}

// Renders as the viewer does: the page into a new stream, the stream into a bitmap.
IAsyncOperation<std::shared_ptr<BitmapImage>> RenderBitmap(std::shared_ptr<PdfPage> page,
                                                           PdfPageRenderOptions options) {
    // The stream must be completely written before the bitmap reads it, so the two awaits stay in
    // this order. The page pointer is held by value in the frame and outlives the caller's copy.
    auto stream = std::make_shared<InMemoryRandomAccessStream>();
    co_await page->RenderToStreamAsync(stream, options);
    auto bitmap = std::make_shared<BitmapImage>();
    co_await bitmap->SetSourceAsync(stream);
    co_return bitmap;
}

// Packs the four bytes with the first one lowest, whatever the host's byte order. Coordinates are
// not checked, so callers must stay inside the buffer. Widening to size_t keeps the offset from
// wrapping, and widening each byte keeps the shift by 24 out of an int's sign bit.
uint32_t Pixel(PixelBuffer const& pixels, uint32_t x, uint32_t y) {
    const uint8_t* p = &pixels.Bytes[size_t{y} * pixels.Stride() + size_t{x} * 4];
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Both constants have 0xFF in the fourth byte, so each comparison also requires that byte of the
// Bgrx8 pixel to be set.
constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t black = 0xFF000000;

class PdfPageTest : public testing::Test {
protected:
    // The file name is the same on each call, so a test that needs several pages asks for them in
    // one document.
    std::shared_ptr<PdfDocument> OpenDocument(std::vector<fixtures::PageShape> const& pages) {
        return Await(ui_, Open(files_.Document("doc.pdf", pages)));
    }

    // Declared before the files, so it is destroyed after them.
    Dispatcher ui_;
    fixtures::PdfFixtures files_;
};

// The destination is 1.5 times the page: 612 * 1.5 = 918 and 792 * 1.5 = 1188.
TEST_F(PdfPageTest, RendersTheWholePageToTheDestinationSize) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    const auto bitmap = Await(ui_, RenderBitmap(page, {918, 1188}));
    // The sizes are asserted, not just expected, because the probes below would index outside a
    // smaller buffer.
    ASSERT_EQ(bitmap->PixelWidth(), 918u);
    ASSERT_EQ(bitmap->PixelHeight(), 1188u);
    EXPECT_EQ(bitmap->Format(), imaging::PixelFormat::Bgrx8);
    // The fixture's black square fills the lower-left quarter of the page.
    const auto pixels = bitmap->Decode();
    // The square's edges fall at x = 459 and y = 594. The probes take its centre, its outer
    // corner, and points three or four pixels to either side of the edges, which leaves room for
    // blended edge pixels.
    EXPECT_EQ(Pixel(pixels, 229, 891), black);
    EXPECT_EQ(Pixel(pixels, 2, 1185), black);
    EXPECT_EQ(Pixel(pixels, 455, 597), black);
    EXPECT_EQ(Pixel(pixels, 462, 597), white);
    EXPECT_EQ(Pixel(pixels, 455, 590), white);
    EXPECT_EQ(Pixel(pixels, 688, 297), white);
    EXPECT_EQ(Pixel(pixels, 917, 0), white);
}

// The fixture's black lower-left quarter lands in the quarter of the bitmap the turn
// takes it to, and the destination's sides are the turned page's.
TEST_F(PdfPageTest, RendersThePageTurnedByQuarterTurns) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    struct Case {
        uint32_t turns;
        uint32_t width, height;
        // Clockwise turns take the bottom-left quarter to the top left, then the top right, then
        // the bottom right.
        int blackQuarter; // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    };
    // Odd turns swap the sides. Five turns must equal one, which shows that the count is taken
    // modulo four.
    for (const Case c : {Case{0, 612, 792, 2}, Case{1, 792, 612, 0}, Case{2, 612, 792, 1},
                         Case{3, 792, 612, 3}, Case{5, 792, 612, 0}}) {
        SCOPED_TRACE(c.turns);
        const auto bitmap = Await(ui_, RenderBitmap(page, {c.width, c.height, c.turns}));
        ASSERT_EQ(bitmap->PixelWidth(), c.width);
        ASSERT_EQ(bitmap->PixelHeight(), c.height);
        const auto pixels = bitmap->Decode();
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Probes the centre of each quarter: the remainder picks the column and the quotient
            // the row. For quarter 2 of 612 by 792 that is x = 153 and y = 198 + 396 = 594.
            const uint32_t x = c.width / 4 + (quarter % 2) * c.width / 2;
            const uint32_t y = c.height / 4 + (quarter / 2) * c.height / 2;
            EXPECT_EQ(Pixel(pixels, x, y), quarter == c.blackQuarter ? black : white) << quarter;
        }
    }
}

TEST_F(PdfPageTest, RendersAgainAtAnotherScale) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    const auto full = Await(ui_, RenderBitmap(page, {918, 1188}));
    // The same page object is used again at a third of the first size, so nothing kept from the
    // first render may fix the scale. The probes are again quarter centres, such as 306 / 4 = 76.
    const auto preview = Await(ui_, RenderBitmap(page, {306, 396}));
    EXPECT_EQ(preview->PixelWidth(), 306u);
    EXPECT_EQ(preview->PixelHeight(), 396u);
    const auto pixels = preview->Decode();
    EXPECT_EQ(Pixel(pixels, 76, 297), black);
    EXPECT_EQ(Pixel(pixels, 229, 99), white);
}

TEST_F(PdfPageTest, FractionalPageSizeRendersToTheSizeAskedFor) {
    const auto page = OpenDocument({{612.9f, 792.5f}})->GetPage(0);
    // The page size must keep its fraction: 612.9 * 2 = 1225.8 is cut to 1225, while a size
    // already cut to 612 would give 1224.
    const PdfPageRenderOptions twice{static_cast<uint32_t>(double{page->Size().Width} * 2),
                                     static_cast<uint32_t>(double{page->Size().Height} * 2)};
    EXPECT_EQ(twice.DestinationWidth, 1225u);
    const auto bitmap = Await(ui_, RenderBitmap(page, twice));
    EXPECT_EQ(bitmap->PixelWidth(), 1225u);
    EXPECT_EQ(bitmap->PixelHeight(), 1585u);
}

TEST_F(PdfPageTest, OversizedDestinationIsBoundedWithItsAspectKept) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    const auto bitmap = Await(ui_, RenderBitmap(page, {40000, 400}));
    EXPECT_EQ(bitmap->PixelWidth(), imaging::kMaxBitmapSide);
    // The short side shrinks by the factor that brought 40000 down to the limit, 400 *
    // kMaxBitmapSide / 40000, so this number has to follow any change of the limit. The ratio kept
    // is the destination's 100 to 1, not the page's.
    EXPECT_EQ(bitmap->PixelHeight(), 163u);
}

TEST_F(PdfPageTest, ZeroSizedDestinationFailsAndWritesNothing) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    for (const PdfPageRenderOptions options :
         {PdfPageRenderOptions{0, 100}, PdfPageRenderOptions{100, 0}, PdfPageRenderOptions{0, 0}}) {
        auto stream = std::make_shared<InMemoryRandomAccessStream>();
        const auto error = AwaitFailure(ui_, page->RenderToStreamAsync(stream, options));
        EXPECT_EQ(error.code(), hr::invalid_parameter);
        // Only the end of the message is compared, which leaves its beginning free to vary with
        // the sizes asked for.
        EXPECT_TRUE(error.message().ends_with(u" pixels: both sides must be at least 1."))
            << to_string(error.message());
        EXPECT_EQ(stream->Size(), 0u);
    }
}

TEST_F(PdfPageTest, UnwantedRenderEndsWithAbortAndWritesNothing) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    const PdfPageRenderOptions options{612, 792};
    CancellationSource cancelled;
    cancelled.Cancel();
    // Holding must start before any render is requested, or a worker could finish the page before
    // the stop arrives.
    ui_.HoldBackgroundWork(true);
    struct Case {
        const char* what;
        std::function<void()> stop;
        CancellationToken cancel;
    };
    CancellationSource later;
    // The shutdown case stays last because it acts on the dispatcher that the other cases share.
    // Its token is empty, so only the shutdown can end that render.
    const Case cases[] = {
        {"cancelled before the call", [] {}, cancelled.Token()},
        {"cancelled while waiting for a worker", [&] { later.Cancel(); }, later.Token()},
        {"shutdown while waiting for a worker", [&] { ui_.BeginShutdown(); }, {}},
    };
    for (auto const& c : cases) {
        auto stream = std::make_shared<InMemoryRandomAccessStream>();
        auto rendering = page->RenderToStreamAsync(stream, options, c.cancel);
        c.stop();
        // Work is released only after the stop, so a worker that now gets its turn must notice it
        // and leave the stream alone. The loop also copes with a case that queued nothing.
        while (ui_.HeldBackgroundWork() > 0) {
            ui_.ReleaseBackgroundWork(0);
        }
        const auto error = AwaitFailure(ui_, rendering);
        EXPECT_EQ(error.code(), hr::abort) << c.what;
        EXPECT_EQ(stream->Size(), 0u) << c.what;
    }
}

TEST_F(PdfPageTest, PagesRenderConcurrentlyOnTheWorkerPool) {
    const auto document = OpenDocument({{612, 792}, {595, 842}, {400, 300}, {300, 400}});
    std::vector<IAsyncOperation<std::shared_ptr<BitmapImage>>> renders;
    std::vector<PdfPageRenderOptions> sizes;
    for (uint32_t round = 0; round < 2; ++round) {
        for (uint32_t i = 0; i < document->PageCount(); ++i) {
            const auto page = document->GetPage(i);
            const double scale = round == 0 ? 0.5 : 1.25;
            // Sizes are cut to whole pixels: 595 * 0.5 = 297.5 becomes 297. The same rounded
            // numbers are kept for the comparison below.
            sizes.push_back({static_cast<uint32_t>(page->Size().Width * scale),
                             static_cast<uint32_t>(page->Size().Height * scale)});
            // No render is awaited here, so eight are outstanding together, two for each page. The
            // options are passed by value, so later growth of the vector does not disturb them.
            renders.push_back(RenderBitmap(page, sizes.back()));
        }
    }
    // GetResults needs finished operations, so the dispatcher has to run dry first.
    ui_.RunUntilIdle();
    for (size_t i = 0; i < renders.size(); ++i) {
        const auto bitmap = renders[i].GetResults();
        EXPECT_EQ(bitmap->PixelWidth(), sizes[i].DestinationWidth);
        EXPECT_EQ(bitmap->PixelHeight(), sizes[i].DestinationHeight);
    }
}

TEST_F(PdfPageTest, PageKeepsItsDocumentAlive) {
    auto document = OpenDocument({{612, 792}});
    const auto page = document->GetPage(0);
    // Drops the test's only reference before the render starts, so the page itself must hold what
    // it draws from.
    document.reset();
    EXPECT_EQ(Await(ui_, RenderBitmap(page, {61, 79}))->PixelWidth(), 61u);
}

TEST_F(PdfPageTest, PreviewOfATextPageStaysSmall) {
    // The raw pixels would take 306 * 396 * 4 = 484704 bytes, so the limit below asks for less
    // than a twelfth of that. The square is left out to measure text alone.
    const auto page = OpenDocument({{.proseLines = 60, .square = false}})->GetPage(0);
    const auto bitmap = Await(ui_, RenderBitmap(page, {306, 396}));
    // Await runs until idle, so the bitmap has compressed itself.
    EXPECT_LE(bitmap->EncodedBytes()->size(), 40u * 1000);
}

TEST_F(PdfPageTest, DrawnDirectlyOrFromParsedContentThePixelsAreTheSame) {
    // The first render draws the page from its content, the second records its parsed
    // content and draws from that, the third draws from the kept record.
    const auto page = OpenDocument({{.proseLines = 60}})->GetPage(0);
    const auto first = Await(ui_, RenderBitmap(page, {918, 1188}))->Decode();
    const auto second = Await(ui_, RenderBitmap(page, {918, 1188}))->Decode();
    const auto third = Await(ui_, RenderBitmap(page, {918, 1188}))->Decode();
    // Guards against three renders that agree only because they are all blank.
    EXPECT_EQ(Pixel(first, 229, 891), black);
    EXPECT_TRUE(first.Bytes == second.Bytes);
    EXPECT_TRUE(first.Bytes == third.Bytes);
}

// A part's pixels are exactly the whole render's there: drawn from the page's content
// (the first render) or from its parsed record, turned or not, at the edges and inside.
TEST_F(PdfPageTest, APartOfTheDestinationHasTheWholeRendersPixels) {
    // The two pages have the same content, but the second stays unrendered until the last case.
    const auto document = OpenDocument({{.proseLines = 60}, {.proseLines = 60}});
    struct Case {
        uint32_t page;
        uint32_t quarterTurns;
        // Measured in pixels of the turned destination, not of the page.
        imaging::PixelRect part;
    };
    const Case cases[] = {
        {0, 0, {300, 500, 400, 300}},  // inside, across text and the square's edge
        {0, 0, {0, 0, 918, 1}},        // the top row
        {0, 1, {1000, 700, 500, 300}}, // turned; cut at the right and bottom edges
        {1, 0, {17, 33, 640, 401}},    // a page whose first render is the part
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", turns " << c.quarterTurns
                                        << ", part at " << c.part.X << "," << c.part.Y);
        const auto page = document->GetPage(c.page);
        const uint32_t width = c.quarterTurns % 2 ? 1188 : 918;
        const uint32_t height = c.quarterTurns % 2 ? 918 : 1188;
        PdfPageRenderOptions options{width, height, c.quarterTurns};
        options.Part = c.part;
        // The part is rendered before the whole, so that a page's first render can be a part.
        // Swapping the two would lose that path.
        const auto part = Await(ui_, RenderBitmap(page, options))->Decode();
        const auto whole =
            Await(ui_, RenderBitmap(page, {width, height, c.quarterTurns}))->Decode();
        // A part may reach past the destination and is then cut. In the turned case 500 by 300 at
        // (1000, 700) in 1188 by 918 leaves 188 by 218.
        const auto cut = imaging::Intersect(
            c.part, {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)});
        ASSERT_EQ(part.Width, uint32_t(cut.Width));
        ASSERT_EQ(part.Height, uint32_t(cut.Height));
        // Mismatches are counted so that a bad render gives one failure with a number, not one for
        // each pixel.
        size_t differing = 0;
        for (int32_t y = 0; y < cut.Height; ++y) {
            for (int32_t x = 0; x < cut.Width; ++x) {
                differing += Pixel(part, x, y) != Pixel(whole, cut.X + x, cut.Y + y);
            }
        }
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(PdfPageTest, APartOutsideTheDestinationOrOfAnOversizedOneFails) {
    const auto page = OpenDocument({{612, 792}})->GetPage(0);
    PdfPageRenderOptions outside{918, 1188};
    // The columns run from 0 to 917, so a part starting at 918 has no pixel in common with the
    // destination.
    outside.Part = {918, 0, 10, 10};
    // Without a part such a destination is scaled down to the limit; with one it is refused, since
    // the part is measured in the unscaled pixels.
    PdfPageRenderOptions oversized{40000, 40000};
    oversized.Part = {0, 0, 100, 100};
    for (auto const& options : {outside, oversized}) {
        // The count is shared by all pages, so it is compared with its value just before the call.
        // It must not move, which means that the refusal comes before any drawing is counted.
        const auto before = PdfPage::RenderCount();
        auto stream = std::make_shared<InMemoryRandomAccessStream>();
        EXPECT_EQ(AwaitFailure(ui_, page->RenderToStreamAsync(stream, options)).code(),
                  hr::invalid_parameter);
        EXPECT_EQ(stream->Size(), 0u);
        EXPECT_EQ(PdfPage::RenderCount(), before);
    }
}

} // namespace
