// Document loading against MuPDF on its own, in one run: from the update that sets
// "path" to the loadComplete event, for a one-page document and for a 2,000-page one,
// and the process's peak memory once the preview pass has ended.

#include "PreviewOrder.h"
#include "VellumControlProbe.h"
#include "bench_documents.h"
#include "mupdf_reference.h"
#include "peak_memory.h"
#include "platform/pdf/pdf_page.h"
#include "platform/ui/image.h"
#include "side_by_side.h"
#include "viewer_host.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using bench::Clock;
using platform::react::JSValueObject;

constexpr float kWindowWidth = 1024;
constexpr float kWindowHeight = 768;
// Fit policy -1 keeps the scale the update gives.
constexpr double kScale = 1.5;
constexpr double kPreviewScale = 0.5;
constexpr double kOnePageLimit = 1.25;
constexpr double kFirstPageGoal = 1.25;
constexpr double kLongDocumentLimit = 1.5;
constexpr double kPeakLimitMB = 300;
constexpr auto kTimeout = std::chrono::seconds(60);

JSValueObject LoadUpdate(std::filesystem::path const& path) {
    return {{"path", path.string()}, {"scale", kScale}, {"fitPolicy", -1}};
}

// The page's image holds a bitmap of the size a render at `scale` gives.
bool ShowsBitmapAt(Vellum::PDFPageInfo const& page, double scale) {
    auto bitmap = page.image->Source();
    return bitmap && bitmap->PixelWidth() == static_cast<uint32_t>(page.pageWidth * scale) &&
           bitmap->PixelHeight() == static_cast<uint32_t>(page.pageHeight * scale);
}

// From the update that sets "path" to loadComplete, for a one-page document at scale
// 1.5, against MuPDF opening the document and rasterising its page at that scale.
void BM_OnePageLoadAgainstOpenAndRaster(benchmark::State& state) {
    bench::SideBySide figures("load", "mupdf_open_and_raster");
    const auto& path = bench::OnePageDocument();
    bool referenceFirst = true;
    for (auto _ : state) {
        bench::ViewerHost host(kWindowWidth, kWindowHeight);
        Clock::duration ours{};
        Clock::duration raw{};
        try {
            // Alternating which goes first keeps cache warmth from favouring either.
            for (int turn = 0; turn < 2; ++turn) {
                const auto start = Clock::now();
                if ((turn == 0) == referenceFirst) {
                    bench::MupdfReference mupdf(path);
                    mupdf.Raster(0, static_cast<float>(kScale));
                    raw = Clock::now() - start;
                } else {
                    host.Update(LoadUpdate(path));
                    ours = host.WaitForEvent("loadComplete|", kTimeout) - start;
                }
            }
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        Vellum::VellumControlProbe inspect(host.ControlPtr());
        if (inspect.Pages().size() != 1 || !ShowsBitmapAt(inspect.Pages()[0], kScale)) {
            state.SkipWithError("the page does not show its bitmap at loadComplete");
            return;
        }
        figures.Add(ours, raw);
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        referenceFirst = !referenceFirst;
    }
    figures.Report(state, kOnePageLimit);
}
BENCHMARK(BM_OnePageLoadAgainstOpenAndRaster)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From the update that sets "path" to loadComplete for a 2,000-page document, against
// MuPDF opening it, loading its page tree and rasterising its first page, and against
// MuPDF opening it and rasterising its first page alone, which finds that page without
// walking the tree (a goal, reported beside the limit); then the
// preview pass to its end, which must preview the pages nearest the first within its
// reach and the bitmap budget, the bitmaps it leaves, and the process's peak resident
// memory since just before the load.
void BM_LongDocumentLoadAndPreview(benchmark::State& state) {
    bench::SideBySide figures("load", "mupdf_tree_and_raster");
    bench::SideBySide againstFirstPage("load", "mupdf_first_page_alone");
    const auto& path = bench::LongDocument();
    double previewSeconds = 0;
    double peakMB = 0;
    double residentBeforeMB = 0;
    double renders = 0;
    double bitmapsMB = 0;
    for (auto _ : state) {
        Clock::duration raw{};
        {
            const auto start = Clock::now();
            bench::MupdfReference mupdf(path);
            mupdf.LoadPageTree();
            mupdf.Raster(0, static_cast<float>(kScale));
            raw = Clock::now() - start;
        }
        Clock::duration firstPageAlone{};
        {
            const auto start = Clock::now();
            bench::MupdfReference mupdf(path);
            mupdf.Raster(0, static_cast<float>(kScale));
            firstPageAlone = Clock::now() - start;
        }
        if (!bench::ResetPeakResident()) {
            state.SkipWithError("the kernel does not let the peak resident size be reset");
            return;
        }
        residentBeforeMB = double(bench::ResidentBytes()) / 1e6;
        const uint64_t rendersBefore = platform::pdf::PdfPage::RenderCount();
        bench::ViewerHost host(kWindowWidth, kWindowHeight);
        const auto start = Clock::now();
        Clock::time_point sent;
        try {
            host.Update(LoadUpdate(path));
            sent = host.WaitForEvent("loadComplete|", kTimeout);
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        host.RunUntilIdle();
        previewSeconds = std::chrono::duration<double>(Clock::now() - sent).count();
        peakMB = double(bench::PeakResidentBytes()) / 1e6;
        renders = double(platform::pdf::PdfPage::RenderCount() - rendersBefore);

        Vellum::VellumControlProbe inspect(host.ControlPtr());
        auto const& pages = inspect.Pages();
        if (pages.size() != bench::kLongDocumentPages || !ShowsBitmapAt(pages[0], kScale)) {
            state.SkipWithError("the first page does not show its bitmap");
            return;
        }
        // Previews cover the pages nearest the first one, up to their reach or until
        // the budget is full, with none left out in between and none rendered twice.
        bitmapsMB = 0;
        size_t previewed = 1;
        for (size_t i = 1; i < pages.size() && ShowsBitmapAt(pages[i], kPreviewScale); ++i) {
            ++previewed;
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i >= previewed && pages[i].image->Source()) {
                state.SkipWithError("a page past the previewed run has a bitmap");
                return;
            }
            bitmapsMB += double(pages[i].BitmapBytes()) / 1e6;
        }
        if (renders > double(std::min(pages.size(), Vellum::kPreviewReach)) + 1 ||
            renders < double(previewed) || bitmapsMB * 1e6 > double(Vellum::kBitmapBudgetBytes)) {
            state.SkipWithError("the preview pass went past its reach or its budget");
            return;
        }
        figures.Add(sent - start, raw);
        againstFirstPage.Add(sent - start, firstPageAlone);
        state.SetIterationTime(std::chrono::duration<double>(sent - start).count());
    }
    figures.Report(state, kLongDocumentLimit);
    againstFirstPage.ReportAlso(state, "to_first_page_alone");
    state.counters["first_page_goal"] = kFirstPageGoal;
    state.counters["preview_s"] = previewSeconds;
    state.counters["renders"] = renders;
    state.counters["bitmaps_MB"] = bitmapsMB;
    state.counters["resident_before_MB"] = residentBeforeMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["peak_limit_MB"] = kPeakLimitMB;
    state.counters["peak_met"] = peakMB < kPeakLimitMB ? 1 : 0;
}
BENCHMARK(BM_LongDocumentLoadAndPreview)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
