// Compositing the frame of a 1280 × 800 viewer showing two pages at scale 1 (the lower
// half of page 1 and the upper half of page 2, both at their full render), with 2 pages
// loaded and with 2,000: against MuPDF rasterising one of those pages in the same run,
// and against the limit of 4 ms a frame. The 2,000-page frame must cost what the
// 2-page one does: only the visible images are visited, as the counters show.
//
// Then a page's bitmap drawn at another scale than it was rendered at, as the viewer
// shows a preview before the full render, or the old bitmap between a zoom and the new
// render: against MuPDF rasterising the page afresh at the shown scale.

#include "bench_documents.h"
#include "mupdf_reference.h"
#include "open_document.h"
#include "pdf_fixtures.h"
#include "platform/dispatcher.h"
#include "platform/imaging/draw_scaled.h"
#include "platform/imaging/encoded_bitmap.h"
#include "platform/ui/compositor.h"
#include "platform/ui/image.h"
#include "platform/ui/items_control.h"
#include "platform/ui/scroll_viewer.h"
#include "viewer_host.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kViewportWidth = 1280;
constexpr float kViewportHeight = 800;
constexpr double kScrolledTo = 400;
constexpr double kFrameLimitMs = 4;
constexpr int kReferenceRasters = 5;
constexpr auto kLoadTimeout = std::chrono::minutes(5);

std::filesystem::path const& TwoPageDocument() {
    static fixtures::PdfFixtures folder;
    static const auto path = [] {
        fixtures::PageShape page;
        page.width = bench::kPageWidth;
        page.height = bench::kPageHeight;
        page.square = false;
        page.proseLines = 60;
        return folder.Document("two-pages.pdf", {page, page});
    }();
    return path;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The calling thread's processor time: unlike the wall clock, it does not count the
// time other processes on a busy machine take from the frame.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time of a frame with two pages loaded, for the 2,000-page run to be
// compared with.
double twoPageFrameCpuMs = 0;

void BM_CompositeTwoVisiblePages(benchmark::State& state) {
    const auto pageCount = state.range(0);
    auto const& path = pageCount == 2 ? TwoPageDocument() : bench::LongDocument();

    bench::ViewerHost host(kViewportWidth, kViewportHeight);
    host.Update({{"path", path.string()}, {"scale", 1.0}, {"fitPolicy", -1}});
    host.WaitForEvent("loadComplete", kLoadTimeout);
    host.RunUntilIdle(); // every page's preview, as a user who waited a while sees it
    auto scroller =
        std::dynamic_pointer_cast<ui::ScrollViewer>(host.Control().FindName(u"PagesScroller"));
    scroller->ChangeView(std::nullopt, kScrolledTo, std::nullopt);
    host.RunUntilIdle();
    auto list = std::dynamic_pointer_cast<ui::ItemsControl>(host.Control().FindName(u"PagesList"));
    for (uint32_t index : {0u, 1u}) {
        auto image = std::dynamic_pointer_cast<ui::Image>(list->Items().GetAt(index));
        auto bitmap = image ? image->Source() : nullptr;
        if (!bitmap || bitmap->PixelWidth() != static_cast<uint32_t>(bench::kPageWidth)) {
            state.SkipWithError("pages 1 and 2 do not show their render at scale 1");
            return;
        }
    }

    bench::MupdfReference mupdf(path);
    Clock::duration rasters{};
    for (int n = 0; n < kReferenceRasters; ++n) {
        const auto start = Clock::now();
        mupdf.Raster(n % 2, 1.0f);
        rasters += Clock::now() - start;
    }

    ui::Compositor compositor;
    imaging::PixelBuffer frame;
    const auto firstStart = Clock::now();
    compositor.Render(host.Window(), frame); // decodes the two visible pages
    const auto first = Clock::now() - firstStart;

    Clock::duration frames{};
    const double cpuStart = ThreadCpuMilliseconds();
    for (auto _ : state) {
        const auto start = Clock::now();
        compositor.Render(host.Window(), frame);
        frames += Clock::now() - start;
        benchmark::DoNotOptimize(frame.Bytes.data());
    }
    const double frameCpuMs = (ThreadCpuMilliseconds() - cpuStart) / double(state.iterations());

    const double frameMs = Milliseconds(frames) / double(state.iterations());
    const double rasterMs = Milliseconds(rasters) / kReferenceRasters;
    if (pageCount == 2) {
        twoPageFrameCpuMs = frameCpuMs;
    } else if (twoPageFrameCpuMs > 0) {
        state.counters["vs_2_pages"] = frameCpuMs / twoPageFrameCpuMs;
    }
    state.counters["frame_ms"] = frameMs;
    state.counters["frame_cpu_ms"] = frameCpuMs;
    state.counters["first_frame_ms"] = Milliseconds(first);
    state.counters["mupdf_raster_ms"] = rasterMs;
    state.counters["ratio"] = frameMs / rasterMs;
    state.counters["limit_ms"] = kFrameLimitMs;
    state.counters["visited"] = compositor.LastFrame().ElementsVisited;
    state.counters["drawn"] = compositor.LastFrame().ImagesDrawn;
    state.SetLabel(frameMs <= kFrameLimitMs ? "met" : "NOT MET");
}

// The page at `scale`, rendered by the platform and decoded as the viewer draws it (a page
// without colour, one byte a pixel).
imaging::PixelBuffer RenderedPage(double scale) {
    auto document = bench::OpenDocument(bench::OpenFile(bench::OnePageDocument()));
    auto page = document->GetPage(0);
    auto stream = std::make_shared<storage::InMemoryRandomAccessStream>();
    pdf::PdfPageRenderOptions options;
    options.DestinationWidth = static_cast<uint32_t>(bench::kPageWidth * scale);
    options.DestinationHeight = static_cast<uint32_t>(bench::kPageHeight * scale);
    auto rendering = page->RenderToStreamAsync(stream, options);
    Dispatcher::RequireCurrent().RunUntil(
        [&] { return rendering.Status() != AsyncStatus::Started; }, kLoadTimeout);
    rendering.GetResults();
    return imaging::DecodeBitmapForDrawing(stream->Contents());
}

void BM_DrawPageAtAnotherScale(benchmark::State& state) {
    const double renderedAt = double(state.range(0)) / 100;
    const double shownAt = double(state.range(1)) / 100;
    Dispatcher ui;
    const auto page = RenderedPage(renderedAt);
    const imaging::PixelRect shown{0, 0, int32_t(bench::kPageWidth * shownAt),
                                   int32_t(bench::kPageHeight * shownAt)};
    const imaging::PixelRect viewport{0, 0, int32_t(kViewportWidth), int32_t(kViewportHeight)};
    imaging::PixelBuffer frame{uint32_t(kViewportWidth), uint32_t(kViewportHeight),
                               imaging::PixelFormat::Bgrx8,
                               std::vector<uint8_t>(size_t(kViewportWidth * kViewportHeight * 4))};

    bench::MupdfReference mupdf(bench::OnePageDocument());
    Clock::duration rasters{};
    for (int n = 0; n < kReferenceRasters; ++n) {
        const auto start = Clock::now();
        mupdf.Raster(0, float(shownAt));
        rasters += Clock::now() - start;
    }

    Clock::duration draws{};
    for (auto _ : state) {
        const auto start = Clock::now();
        imaging::DrawScaled(page, shown, viewport, frame);
        draws += Clock::now() - start;
        benchmark::DoNotOptimize(frame.Bytes.data());
    }
    const double drawMs = Milliseconds(draws) / double(state.iterations());
    const double rasterMs = Milliseconds(rasters) / kReferenceRasters;
    state.counters["draw_ms"] = drawMs;
    state.counters["mupdf_raster_ms"] = rasterMs;
    state.counters["ratio"] = drawMs / rasterMs;
}

} // namespace

BENCHMARK(BM_CompositeTwoVisiblePages)
    ->ArgName("pages")
    ->Arg(2)
    ->Arg(2000)
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);

// Rendered at, shown at, in percent of scale 1.
BENCHMARK(BM_DrawPageAtAnotherScale)
    ->ArgNames({"rendered", "shown"})
    ->Args({50, 100})
    ->Args({200, 100})
    ->Args({100, 150})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
