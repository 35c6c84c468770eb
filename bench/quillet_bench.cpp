// The host program as a person meets it: whole quillet processes, with a bundle of the
// benchmark's own, measured against whole reference processes in the same run.

#include "bench_documents.h"
#include "quillet_process.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>


namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace quillet_bench;

void BM_LaunchToFirstPage(benchmark::State& state) {
    const auto quillet = (AppFolder(QUILLET_BENCH_BUNDLE) / "quillet").string();
    const auto document = GeneratedManual(52).string();
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            Process process({quillet, "--automation", "-", "--", "launch", document});
            process.Say("wait-event loadComplete\nquit\n");
            process.WaitFor(std::regex("^event loadComplete"));
            const double launch = std::chrono::duration<double>(Clock::now() - start).count();
            const double reference =
                SecondsToRun({"node", "-e", "0"}) +
                SecondsToRun({"mutool", "draw", "-r", "108", "-o", "/dev/null", document, "1"});
            ratios.push_back(launch / reference);
            state.SetIterationTime(launch);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios[ratios.size() / 2];
    state.counters["ratio"] = ratio;
    state.counters["limit"] = 1.5;
    state.counters["met"] = ratio <= 1.5;
}
BENCHMARK(BM_LaunchToFirstPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ScriptRoundTrip(benchmark::State& state) {
    const auto quillet = (AppFolder(QUILLET_BENCH_BUNDLE) / "quillet").string();
    const auto document = GeneratedManual(52).string();
    double median = 0;
    for (auto _ : state) {
        Process process({quillet, "--automation", "-", "--", "roundtrip", document});
        process.Say("wait-idle\n");
        const std::string said = process.WaitFor(std::regex(R"(roundtrip median_ms ([0-9.]+))"));
        median = said.empty() ? 0 : std::stod(said);
        process.Say("quit\n");
        state.SetIterationTime(median / 1000);
    }
    state.counters["median_ms"] = median;
    state.counters["limit"] = 2;
    state.counters["met"] = median > 0 && median <= 2;
}
BENCHMARK(BM_ScriptRoundTrip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryWithLongDocument(benchmark::State& state) {
    const auto quillet = (AppFolder(QUILLET_BENCH_BUNDLE) / "quillet").string();
    double peakMB = 0;
    for (auto _ : state) {
        Process process(
            {quillet, "--automation", "-", "--", "launch", bench::LongDocument().string()});
        // Loaded and previewed: the preview pass has run when the UI thread is idle.
        process.Say("wait-event loadComplete\nwait-idle\nfind PDF Page 1\n");
        process.WaitFor(std::regex("^found PDF Page 1"));
        uint64_t peak = PeakResidentOf(process.Pid());
        for (pid_t child : DescendantsOf(process.Pid())) {
            peak += PeakResidentOf(child);
        }
        process.Say("quit\n");
        peakMB = double(peak) / 1e6;
        state.SetIterationTime(1);
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["limit"] = 350;
    state.counters["met"] = peakMB < 350;
}
BENCHMARK(BM_PeakMemoryWithLongDocument)->UseManualTime()->Iterations(1);

// The median frame time one automation script prints ("frame-time median_ms X").
double FrameMilliseconds(std::vector<std::string> program, std::string const& script) {
    Process process(std::move(program));
    process.Say(script + "frame-time 300\nquit\n");
    const std::string said = process.WaitFor(std::regex(R"(frame-time median_ms ([0-9.e+-]+))"));
    return said.empty() ? 0 : std::stod(said);
}

void BM_ApplicationFrameAgainstPagesAlone(benchmark::State& state) {
    // The application's own script (the one in the build's folder) at 1280 x 800, scrolled
    // so that the foot of page 1 and the head of page 2 show under its toolbar; against
    // the viewer alone at the size it gets there, showing the same pixels of the pages.
    const auto document = GeneratedManual(52).string();
    const std::string scrolled = "scroll 0 1200\nwait-idle\n";
    // Turn about, three times each, keeping each side's best: other work on the machine
    // slows one process or the other, never makes either faster.
    double application = 0;
    double pages = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const double app = FrameMilliseconds(
                {(BinFolder() / "quillet").string(), "--automation", "-", "--", document},
                "size 1280 800\nwait-script onChange {\"message\":\"loadComplete\n" + scrolled);
            const double alone =
                FrameMilliseconds({(BinFolder() / "vellum-driver").string(), "-"},
                                  "size 1280 756\nprops {\"path\": \"" + document +
                                      "\", \"fitPolicy\": 0, \"backgroundColor\": 4293454056}\n"
                                      "wait-event loadComplete\n" +
                                      scrolled);
            application = round == 0 ? app : std::min(application, app);
            pages = round == 0 ? alone : std::min(pages, alone);
        }
        state.SetIterationTime(application / 1000);
    }
    const double ratio = pages > 0 ? application / pages : 0;
    state.counters["app_ms"] = application;
    state.counters["pages_ms"] = pages;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = 1.5;
    state.counters["met"] = ratio > 0 && ratio <= 1.5;
}
BENCHMARK(BM_ApplicationFrameAgainstPagesAlone)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FlatListWheelFrames(benchmark::State& state) {
    // The app's list: 10,000 rows of 40 pixels under a header 32 high, at 1280 x 800.
    const auto quillet = (AppFolder(QUILLET_BENCH_LIST_BUNDLE) / "quillet").string();
    constexpr int kNotches = 100;
    double p95 = 0;
    double median = 0;
    double longest = 0;
    int blankRows = 0;
    for (auto _ : state) {
        Process process({quillet, "--automation", "-"});
        // A notch each 50 ms (a brisk turn of the wheel), 48 pixels each.
        process.Say("size 1280 800\nwait-find Row 0\nwheel-frames " + std::to_string(kNotches) +
                    " -120 50\n");
        const std::string said = process.WaitFor(std::regex("^wheel-frames median_ms"));
        std::smatch figures;
        const std::regex numbers(R"(([0-9.e+-]+) p95_ms ([0-9.e+-]+) max_ms ([0-9.e+-]+))");
        if (std::regex_search(said, figures, numbers)) {
            median = std::stod(figures[1]);
            p95 = std::stod(figures[2]);
            longest = std::stod(figures[3]);
        }
        // Once the list has caught up, every row the viewport shows is there.
        const int offset = kNotches * 48;
        const int first = offset / 40;
        const int last = (offset + 800 - 32) / 40;
        process.Say("wait-idle\n");
        for (int row = first; row <= last; ++row) {
            process.Say("find Row " + std::to_string(row) + "\n");
            // A row missing ends the script: it and the rows after it count as blank.
            if (!process.WaitFor(std::regex("^found Row |no element")).starts_with("found")) {
                blankRows += last - row + 1;
                break;
            }
        }
        process.Say("quit\n");
        state.SetIterationTime(p95 / 1000);
    }
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["max_ms"] = longest;
    state.counters["blank_rows"] = blankRows;
    state.counters["limit_ms"] = 16;
    state.counters["met"] = p95 > 0 && p95 <= 16 && blankRows == 0;
}
BENCHMARK(BM_FlatListWheelFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
