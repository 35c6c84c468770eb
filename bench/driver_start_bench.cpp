// A viewer from a standing start, as whole processes in the same run: vellum-driver from
// its launch until the first page is drawn, and until loadComplete, against MuPDF's own
// tools doing the same from theirs: `mutool draw` of the first page, `mutool pages` (every
// page's size, as the viewer's walk of the page tree reads them). On a 52-page manual and
// on a 2,000-page one whose page objects sit in object streams beside links, as long
// documents written today keep them.

#include "quillet_process.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using namespace quillet_bench;

constexpr double kFirstPageLimit = 1.0;
constexpr double kPageTreeLimit = 0.6;
// Scale 1.5 is 108 dots an inch.
constexpr const char* kResolution = "108";

fs::path Document(int which) {
    return which == 0 ? GeneratedManual(52) : GeneratedManual(2000, 24, true);
}

struct Times {
    Clock::duration firstPage;
    Clock::duration loadComplete;
};

Times RunDriver(std::string const& document) {
    const auto start = Clock::now();
    Process driver({(BinFolder() / "vellum-driver").string(), "-"}, {"QUILLET_LOG=info"});
    driver.Say("size 1024 768\nprops {\"path\": \"" + document +
               "\", \"scale\": 1.5, \"fitPolicy\": -1}\nwait-event loadComplete\nquit\n");
    Times times{};
    // Whichever comes first: the page drawn may come before the load's end or after.
    const std::regex either("(vellum: the first page was drawn|^event loadComplete)");
    for (int seen = 0; seen < 2; ++seen) {
        const auto line = driver.WaitFor(either);
        if (line.empty()) {
            throw std::runtime_error("vellum-driver ended before the page showed");
        }
        (line.find("drawn") != std::string::npos ? times.firstPage : times.loadComplete) =
            Clock::now() - start;
    }
    driver.Wait();
    return times;
}

Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Runs the driver and the reference command in turn, each iteration, and reports the
// times `ours` picks from the driver's run against the reference's whole run.
void AgainstReference(benchmark::State& state, std::string const& document,
                      Clock::duration Times::*ours, bench::SideBySide figures,
                      std::vector<std::string> const& reference, double limit) {
    for (auto _ : state) {
        Times times;
        try {
            times = RunDriver(document);
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        figures.Add(times.*ours, Seconds(SecondsToRun(reference)));
        state.SetIterationTime(std::chrono::duration<double>(times.*ours).count());
    }
    figures.Report(state, limit);
}

void BM_DriverStartToFirstPage(benchmark::State& state) {
    const auto document = Document(int(state.range(0))).string();
    AgainstReference(state, document, &Times::firstPage, {"driver", "mutool_draw"},
                     {"mutool", "draw", "-r", kResolution, "-o", "/dev/null", document, "1"},
                     kFirstPageLimit);
}
BENCHMARK(BM_DriverStartToFirstPage)
    ->ArgName("document")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

void BM_DriverLoadCompleteAgainstPageTree(benchmark::State& state) {
    const auto document = Document(1).string();
    AgainstReference(state, document, &Times::loadComplete,
                     {"driver_load_complete", "mutool_pages"}, {"mutool", "pages", document},
                     kPageTreeLimit);
}
BENCHMARK(BM_DriverLoadCompleteAgainstPageTree)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace
