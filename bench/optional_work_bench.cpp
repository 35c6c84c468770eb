// Work nobody needs any more gives way: a document opened while a long one is still
// being previewed, against the same load with nothing running; and the application
// ending during that preview pass, against letting the pass run to its end.

#include "bench_documents.h"
#include "side_by_side.h"
#include "viewer_host.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using bench::Clock;
using platform::react::JSValueObject;

constexpr float kWindowWidth = 1024;
constexpr float kWindowHeight = 768;
constexpr double kSwitchLimit = 1.5;
constexpr double kShutdownLimitMs = 200;
constexpr auto kTimeout = std::chrono::seconds(60);
// Long enough after loadComplete for the preview pass to be well under way.
constexpr auto kIntoThePreview = std::chrono::milliseconds(100);

JSValueObject LoadUpdate(std::filesystem::path const& path) {
    return {{"path", path.string()}, {"scale", 1.5}, {"fitPolicy", -1}};
}

std::string ShortLoadComplete() {
    return "loadComplete|" + std::to_string(bench::kShortDocumentPages) + "|";
}

// A viewer showing the long document, its preview pass running.
void ShowLongDocument(bench::ViewerHost& host) {
    host.Update(LoadUpdate(bench::LongDocument()));
    host.WaitForEvent("loadComplete|", kTimeout);
    host.RunFor(kIntoThePreview);
}

// From the update that opens the 52-page document to its loadComplete, while the
// 2,000-page document's preview pass runs, ÷ the same load in a viewer with nothing
// running.
void BM_SwitchDuringPreviewAgainstQuietLoad(benchmark::State& state) {
    bench::SideBySide figures("switch", "quiet_load");
    bool quietFirst = true;
    for (auto _ : state) {
        Clock::duration switching{};
        Clock::duration quiet{};
        try {
            for (int turn = 0; turn < 2; ++turn) {
                bench::ViewerHost host(kWindowWidth, kWindowHeight);
                const bool busy = (turn == 0) != quietFirst;
                if (busy) {
                    ShowLongDocument(host);
                }
                const auto start = Clock::now();
                host.Update(LoadUpdate(bench::ShortDocument()));
                (busy ? switching : quiet) =
                    host.WaitForEvent(ShortLoadComplete(), kTimeout) - start;
                host.Shutdown();
            }
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        figures.Add(switching, quiet);
        state.SetIterationTime(std::chrono::duration<double>(switching).count());
        quietFirst = !quietFirst;
    }
    figures.Report(state, kSwitchLimit);
}
BENCHMARK(BM_SwitchDuringPreviewAgainstQuietLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The application ending while the 2,000-page document's preview pass runs: from the
// start of shutdown until the viewer and its dispatcher are gone (`shutdown_ms`), beside
// the time the same pass took to run to its end before the viewer could go, as it did
// when shutdown waited for it (`finish_preview_ms`).
void BM_ShutdownDuringPreview(benchmark::State& state) {
    bench::SideBySide figures("shutdown", "finish_preview");
    for (auto _ : state) {
        Clock::duration ending{};
        Clock::duration finishing{};
        try {
            for (const bool shutdown : {true, false}) {
                std::optional<bench::ViewerHost> host;
                host.emplace(kWindowWidth, kWindowHeight);
                ShowLongDocument(*host);
                const auto start = Clock::now();
                if (shutdown) {
                    host->Shutdown();
                } else {
                    host->RunUntilIdle();
                }
                host.reset();
                (shutdown ? ending : finishing) = Clock::now() - start;
            }
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        figures.Add(ending, finishing);
        state.SetIterationTime(std::chrono::duration<double>(ending).count());
    }
    figures.ReportAlso(state, "ratio");
    state.counters["limit_ms"] = kShutdownLimitMs;
    state.counters["met"] = state.counters["shutdown_ms"] <= kShutdownLimitMs ? 1 : 0;
}
BENCHMARK(BM_ShutdownDuringPreview)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
