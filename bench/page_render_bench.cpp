// Page rendering against MuPDF on its own, in one run: PDFPageInfo::Render at scale
// 1.5 against the raw raster of the same page, three pages of one document rendered at
// once against one after another, the memory a preview bitmap keeps off screen, and
// getting every page of a 2,000-page document against MuPDF's page-tree load.

#include "PDFPageInfo.h"
#include "RenderQueue.h"
#include "bench_documents.h"
#include "mupdf_reference.h"
#include "open_document.h"
#include "platform/dispatcher.h"
#include "platform/pdf/pdf_document.h"
#include "platform/storage/in_memory_random_access_stream.h"
#include "platform/ui/image.h"
#include "side_by_side.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace platform;
using bench::Clock;

constexpr double kRenderScale = 1.5;
constexpr double kRenderLimit = 1.10;
constexpr double kThreePagesLimit = 0.65;
constexpr double kPreviewScale = 0.5;
constexpr double kPreviewLimitKB = 40;
constexpr double kPageLookupLimit = 1.25;
constexpr auto kRenderTimeout = std::chrono::seconds(10);

// Renders the page through its record until the image holds the bitmap; false when
// it does not within the timeout.
bool RenderThroughRecord(Dispatcher& ui, std::shared_ptr<pdf::PdfPage> page, double scale,
                         std::shared_ptr<ui::Image> const& image) {
    Vellum::PDFPageInfo record(image, std::move(page), scale, 0.0);
    auto rendering = Vellum::RenderQueue::Render(record, scale);
    return ui.RunUntil([&] { return image->Source() != nullptr; }, kRenderTimeout);
}

// From the call to Render until the image holds its bitmap, against MuPDF loading the
// same page and drawing it at the same scale. Pages are taken in turn from more than
// the engine keeps parsed, so each render parses its page as the raw raster does.
void BM_RenderAgainstRawRaster(benchmark::State& state) {
    Dispatcher ui;
    auto document = bench::OpenDocument(bench::OpenFile(bench::TextDocument()));
    bench::MupdfReference mupdf(bench::TextDocument());
    bench::SideBySide figures("render", "mupdf");
    const auto width = static_cast<uint32_t>(bench::kPageWidth * kRenderScale);
    const auto height = static_cast<uint32_t>(bench::kPageHeight * kRenderScale);
    uint32_t index = 0;
    Clock::duration packing{};
    for (auto _ : state) {
        const uint32_t pageIndex = index % bench::kTextDocumentPages;
        auto page = document->GetPage(pageIndex);
        auto image = std::make_shared<ui::Image>();
        Clock::duration ours{};
        Clock::duration raw{};
        fz_irect box{};
        // Alternating which goes first keeps cache warmth from favouring either.
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = Clock::now();
            if ((turn == 0) == (index % 2 == 0)) {
                box = mupdf.Raster(static_cast<int>(pageIndex), kRenderScale);
                raw = Clock::now() - start;
            } else {
                if (!RenderThroughRecord(ui, page, kRenderScale, image)) {
                    state.SkipWithError("the render did not complete");
                    return;
                }
                ours = Clock::now() - start;
            }
        }
        auto bitmap = image->Source();
        if (bitmap->PixelWidth() != width || bitmap->PixelHeight() != height ||
            static_cast<uint32_t>(box.x1 - box.x0) != width ||
            static_cast<uint32_t>(box.y1 - box.y0) != height) {
            state.SkipWithError("the two renders differ in size");
            return;
        }
        figures.Add(ours, raw);
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        // The bitmap packs itself on a worker once it is shown; that is kept out of the
        // next iteration's way, and reported on its own.
        const auto packStart = Clock::now();
        ui.RunUntilIdle();
        packing += Clock::now() - packStart;
        ++index;
    }
    figures.Report(state, kRenderLimit);
    state.counters["then_pack_ms"] =
        1000 * std::chrono::duration<double>(packing).count() / double(state.iterations());
}
BENCHMARK(BM_RenderAgainstRawRaster)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Renders the pages of `indices` to streams at kRenderScale, all started at once, and
// waits for the last; false when they do not complete within the timeout.
bool RenderTogether(Dispatcher& ui, pdf::PdfDocument& document,
                    std::vector<uint32_t> const& indices) {
    std::vector<IAsyncAction> renders;
    for (const uint32_t index : indices) {
        auto page = document.GetPage(index);
        pdf::PdfPageRenderOptions options;
        options.DestinationWidth = static_cast<uint32_t>(page->Size().Width * kRenderScale);
        options.DestinationHeight = static_cast<uint32_t>(page->Size().Height * kRenderScale);
        renders.push_back(page->RenderToStreamAsync(
            std::make_shared<storage::InMemoryRandomAccessStream>(), options));
    }
    const bool done = ui.RunUntil(
        [&] {
            return std::all_of(renders.begin(), renders.end(), [](IAsyncAction const& render) {
                return render.Status() != AsyncStatus::Started;
            });
        },
        kRenderTimeout);
    return done && std::all_of(renders.begin(), renders.end(), [](IAsyncAction const& render) {
               return render.Status() == AsyncStatus::Completed;
           });
}

// Three pages of one document, as three visible pages are, rendered at 1.5 all at once
// against the same three rendered one after another: the wall time of the first
// against the sum of the single renders. Each side takes three pages the engine has not
// parsed recently, and the sides alternate which goes first.
void BM_ThreePagesAtOnceAgainstOneByOne(benchmark::State& state) {
    Dispatcher ui;
    auto document = bench::OpenDocument(bench::OpenFile(bench::TextDocument()));
    bench::SideBySide figures("at_once", "one_by_one");
    uint32_t next = 0;
    bool togetherFirst = true;
    const auto take = [&next] {
        std::vector<uint32_t> three;
        for (int i = 0; i < 3; ++i) {
            three.push_back(next++ % bench::kTextDocumentPages);
        }
        return three;
    };
    for (auto _ : state) {
        Clock::duration together{};
        Clock::duration apart{};
        for (int turn = 0; turn < 2; ++turn) {
            const auto three = take();
            const auto start = Clock::now();
            if ((turn == 0) == togetherFirst) {
                if (!RenderTogether(ui, *document, three)) {
                    state.SkipWithError("the renders did not complete");
                    return;
                }
                together = Clock::now() - start;
            } else {
                for (const uint32_t index : three) {
                    if (!RenderTogether(ui, *document, {index})) {
                        state.SkipWithError("the render did not complete");
                        return;
                    }
                }
                apart = Clock::now() - start;
            }
        }
        figures.Add(together, apart);
        state.SetIterationTime(std::chrono::duration<double>(together).count());
        togetherFirst = !togetherFirst;
    }
    figures.Report(state, kThreePagesLimit);
}
BENCHMARK(BM_ThreePagesAtOnceAgainstOneByOne)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What a preview bitmap of a text page keeps while it is not on screen, once it has
// packed itself: its encoded bytes and the image object around them, per page, against
// the raw pixels.
void BM_StoredPreviewBitmap(benchmark::State& state) {
    Dispatcher ui;
    auto document = bench::OpenDocument(bench::OpenFile(bench::TextDocument()));
    double stored = 0;
    double largest = 0;
    double raw = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < bench::kTextDocumentPages; ++i) {
            auto image = std::make_shared<ui::Image>();
            if (!RenderThroughRecord(ui, document->GetPage(i), kPreviewScale, image)) {
                state.SkipWithError("the render did not complete");
                return;
            }
            ui.RunUntilIdle(); // until the bitmap has packed itself
            auto bitmap = image->Source();
            const double bytes =
                double(bitmap->EncodedBytes()->capacity() + sizeof(imaging::BitmapImage) +
                       sizeof(std::vector<uint8_t>));
            stored += bytes;
            largest = std::max(largest, bytes);
            raw += 4.0 * bitmap->PixelWidth() * bitmap->PixelHeight();
        }
    }
    const double pages = double(state.iterations()) * bench::kTextDocumentPages;
    state.counters["stored_KB"] = stored / pages / 1000;
    state.counters["largest_KB"] = largest / 1000;
    state.counters["of_raw_pixels"] = stored / raw;
    state.counters["limit_KB"] = kPreviewLimitKB;
    state.counters["met"] = largest / 1000 <= kPreviewLimitKB ? 1 : 0;
}
BENCHMARK(BM_StoredPreviewBitmap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening the document and getting every page with its size, as the load does, against
// MuPDF opening it and loading its page tree; both open afresh each time, so every
// page's dictionary is parsed on both sides.
void BM_EveryPageAgainstPageTree(benchmark::State& state) {
    Dispatcher ui;
    const auto& path = bench::LongDocument();
    auto file = bench::OpenFile(path);
    bench::SideBySide figures("open_and_pages", "mupdf_open_and_tree");
    bench::SideBySide lookups("pages", "mupdf_tree");
    bool referenceFirst = true;
    for (auto _ : state) {
        Clock::duration ours{};
        Clock::duration oursLookups{};
        Clock::duration raw{};
        Clock::duration rawTree{};
        // Alternating which goes first keeps cache warmth from favouring either.
        for (int turn = 0; turn < 2; ++turn) {
            const bool referenceTurn = (turn == 0) == referenceFirst;
            const auto start = Clock::now();
            if (referenceTurn) {
                bench::MupdfReference mupdf(path);
                const auto opened = Clock::now();
                if (mupdf.LoadPageTree() != bench::kLongDocumentPages) {
                    state.SkipWithError("MuPDF counts another number of pages");
                    return;
                }
                rawTree = Clock::now() - opened;
            } else {
                auto document = bench::OpenDocument(file);
                const auto opened = Clock::now();
                double area = 0;
                for (uint32_t i = 0; i < document->PageCount(); ++i) {
                    const auto size = document->GetPage(i)->Size();
                    area += double(size.Width) * size.Height;
                }
                benchmark::DoNotOptimize(area);
                oursLookups = Clock::now() - opened;
            }
            // Both turns include closing the document.
            (referenceTurn ? raw : ours) = Clock::now() - start;
        }
        figures.Add(ours, raw);
        lookups.Add(oursLookups, rawTree);
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        referenceFirst = !referenceFirst;
    }
    figures.Report(state, kPageLookupLimit);
    lookups.ReportAlso(state, "pages_to_tree");
}
BENCHMARK(BM_EveryPageAgainstPageTree)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
