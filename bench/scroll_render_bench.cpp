// Scrolling a loaded 2,000-page document from top to bottom, one viewport a stop, each
// stop a user scroll left to settle: how many pages it renders, against what the
// viewer may render at each stop (the current page, the visible run after it, one page
// of look-ahead and two pages behind). The figures are counts, so the build type does
// not change them.

#include "VellumControlProbe.h"
#include "bench_documents.h"
#include "platform/pdf/pdf_page.h"
#include "viewer_host.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>
#include <stdexcept>

namespace {

constexpr float kWindowWidth = 1024;
constexpr float kWindowHeight = 768;
constexpr auto kTimeout = std::chrono::seconds(120);

uint64_t RenderBudget(std::vector<Vellum::PDFPageInfo> const& pages, double top, double bottom) {
    const auto visible = std::count_if(pages.begin(), pages.end(), [&](auto const& page) {
        return page.VisibleExtent(top, bottom, false) > 0;
    });
    return 1 + static_cast<uint64_t>(visible) + 1 + 2;
}

void BM_ScrollLongDocumentRenders(benchmark::State& state) {
    for (auto _ : state) {
        bench::ViewerHost host(kWindowWidth, kWindowHeight);
        const uint64_t beforeLoad = platform::pdf::PdfPage::RenderCount();
        try {
            // The default fit shows one whole page a viewport, above the preview's scale.
            host.Update({{"path", bench::LongDocument().string()}});
            host.WaitForEvent("loadComplete|", kTimeout);
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        host.RunUntilIdle(); // the preview pass
        const uint64_t loadRenders = platform::pdf::PdfPage::RenderCount() - beforeLoad;

        Vellum::VellumControlProbe inspect{host.ControlPtr()};
        auto const& pages = inspect.Pages();
        auto& scroller = *inspect.Scroller();
        const double viewport = scroller.ViewportHeight();
        uint64_t stops = 0;
        uint64_t budget = 0;
        uint64_t mostAtOneStop = 0;
        const uint64_t beforeScroll = platform::pdf::PdfPage::RenderCount();
        while (scroller.VerticalOffset() < scroller.ScrollableHeight()) {
            const uint64_t beforeStop = platform::pdf::PdfPage::RenderCount();
            scroller.ScrollByUser(std::nullopt, scroller.VerticalOffset() + viewport);
            host.RunUntilIdle();
            ++stops;
            const double top = scroller.VerticalOffset();
            budget += RenderBudget(pages, top, top + viewport);
            mostAtOneStop =
                std::max(mostAtOneStop, platform::pdf::PdfPage::RenderCount() - beforeStop);
        }
        const uint64_t scrollRenders = platform::pdf::PdfPage::RenderCount() - beforeScroll;

        state.counters["pages"] = static_cast<double>(pages.size());
        state.counters["load_renders"] = static_cast<double>(loadRenders);
        state.counters["stops"] = static_cast<double>(stops);
        state.counters["scroll_renders"] = static_cast<double>(scrollRenders);
        state.counters["budget"] = static_cast<double>(budget);
        state.counters["of_budget"] = static_cast<double>(scrollRenders) / budget;
        state.counters["most_at_one_stop"] = static_cast<double>(mostAtOneStop);
        state.counters["every_page_every_stop"] = static_cast<double>(pages.size() * stops);
        state.counters["met"] = scrollRenders <= budget ? 1 : 0;
    }
}
BENCHMARK(BM_ScrollLongDocumentRenders)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
