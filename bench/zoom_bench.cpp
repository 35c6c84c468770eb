// A zoom (VellumControl::SetScale) on a loaded 2,000-page document: one pass over the
// page records, timed against its limit of 2 ms.

#include "bench_documents.h"
#include "viewer_host.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLimitMs = 2.0;
constexpr double kScales[] = {1.0, 1.5};
constexpr int32_t kSpacing = 10;

void BM_ZoomLongDocument(benchmark::State& state) {
    bench::ViewerHost host(1024, 768);
    try {
        host.Update(
            {{"path", bench::LongDocument().string()}, {"scale", kScales[1]}, {"fitPolicy", -1}});
        host.WaitForEvent("loadComplete|", std::chrono::seconds(60));
    } catch (std::exception const& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The preview pass, so that zooms meet a document at rest, as a user's do.
    host.RunUntilIdle();
    std::vector<double> zooms;
    size_t turn = 0;
    for (auto _ : state) {
        const double scale = kScales[turn++ % 2];
        const auto start = Clock::now();
        host.Control().SetScale(scale, kSpacing, true);
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        zooms.push_back(std::chrono::duration<double, std::milli>(took).count());
        // Layout and the renders the zoom asks for happen after it, untimed.
        host.RunUntilIdle();
    }
    std::nth_element(zooms.begin(), zooms.begin() + zooms.size() / 2, zooms.end());
    const double median = zooms[zooms.size() / 2];
    state.counters["zoom_ms"] = median;
    state.counters["per_page_ns"] = median * 1e6 / bench::kLongDocumentPages;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["of_limit"] = median / kLimitMs;
    state.counters["met"] = median < kLimitMs ? 1 : 0;
}
BENCHMARK(BM_ZoomLongDocument)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
