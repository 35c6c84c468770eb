// Finding a word in a 2,000-page document against MuPDF in the same run: the first match
// shown against MuPDF extracting one page's text, and the whole search against `mutool
// draw -F txt` of the whole document as one process. The word stands at the foot of every
// tenth page (bench_documents.h). Then the viewer's frames while a search runs, and what a
// search of 100,000 pages keeps.

#include "VellumControlProbe.h"
#include "bench_documents.h"
#include "many_pages.h"
#include "mupdf_reference.h"
#include "pdf_fixtures.h"
#include "peak_memory.h"
#include "platform/ui/compositor.h"
#include "side_by_side.h"
#include "viewer_host.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <stdexcept>

namespace {

using bench::Clock;
using platform::react::JSValueArray;
using platform::react::JSValueObject;

constexpr float kWindowWidth = 1024;
constexpr float kWindowHeight = 768;
constexpr double kFirstMatchLimit = 1.25;
constexpr double kWholeSearchLimit = 0.75;
constexpr auto kTimeout = std::chrono::seconds(120);

// The find document loaded at `page` (from 1), its preview pass over, so that only the
// search runs while it is timed.
void LoadQuietly(bench::ViewerHost& host, int page) {
    host.Update({{"path", bench::FindDocument().string()},
                 {"scale", 1.0},
                 {"fitPolicy", -1},
                 {"page", page}});
    host.WaitForEvent("loadComplete|", kTimeout);
    host.RunUntilIdle();
}

void Find(bench::ViewerHost& host) {
    host.Command("find", JSValueArray{bench::kFindWord, JSValueObject{}});
}

// From the find command, on a page that holds the word, until that match is current
// (marked and in view), against MuPDF loading a page and extracting its text.
void BM_FirstMatchAgainstOnePageText(benchmark::State& state) {
    bench::SideBySide figures("first_match", "mupdf_page_text");
    bench::ViewerHost host(kWindowWidth, kWindowHeight);
    bench::MupdfReference mupdf(bench::FindDocument());
    try {
        LoadQuietly(host, 6);
    } catch (std::exception const& e) {
        state.SkipWithError(e.what());
        return;
    }
    bool referenceFirst = true;
    int referencePage = 100;
    for (auto _ : state) {
        Clock::duration ours{};
        Clock::duration raw{};
        try {
            for (int turn = 0; turn < 2; ++turn) {
                const auto start = Clock::now();
                if ((turn == 0) == referenceFirst) {
                    // Another page each time, as the search reads each once.
                    mupdf.ExtractText(referencePage++);
                    raw = Clock::now() - start;
                } else {
                    Find(host);
                    ours = host.WaitForEvent("findCurrent|", kTimeout) - start;
                    // The match shown moved the view, and so the page a search starts at:
                    // back to the page the word is on.
                    host.Command("findClear", {});
                    host.Command("setPage", JSValueArray{6});
                    host.RunUntilIdle();
                }
            }
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        figures.Add(ours, raw);
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        referenceFirst = !referenceFirst;
    }
    figures.Report(state, kFirstMatchLimit);
}
BENCHMARK(BM_FirstMatchAgainstOnePageText)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

double SecondsOfMutoolText() {
    const std::string command =
        "mutool draw -F txt -o /dev/null '" + bench::FindDocument().string() + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("mutool draw -F txt failed");
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// From the find command until every page has been searched, against mutool extracting
// the whole document's text as one process.
void BM_WholeSearchAgainstMutoolText(benchmark::State& state) {
    bench::SideBySide figures("search", "mutool_txt");
    bench::ViewerHost host(kWindowWidth, kWindowHeight);
    try {
        LoadQuietly(host, 1);
    } catch (std::exception const& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string expected = "findComplete|" + std::to_string(bench::kFindMatches);
    bool referenceFirst = true;
    for (auto _ : state) {
        Clock::duration ours{};
        Clock::duration raw{};
        try {
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == referenceFirst) {
                    raw = std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(SecondsOfMutoolText()));
                } else {
                    const auto start = Clock::now();
                    Find(host);
                    ours = host.WaitForEvent("findComplete|", kTimeout) - start;
                    if (host.LastFound() != expected) {
                        throw std::runtime_error("the search ended with " + host.LastFound());
                    }
                    host.Command("findClear", {});
                    host.RunUntilIdle();
                }
            }
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        figures.Add(ours, raw);
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        referenceFirst = !referenceFirst;
    }
    figures.Report(state, kWholeSearchLimit);
}
BENCHMARK(BM_WholeSearchAgainstMutoolText)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

constexpr double kFrameLimitMs = 16;
constexpr int kNotches = 40;
constexpr auto kNotchInterval = std::chrono::milliseconds(25);

// A wheel notch every 25 ms while the whole document is searched: from each notch's due
// time until the frame after it is drawn, UI work that held the thread past the due time
// included. Only notches that came while the search ran count.
void BM_ScrollFrameDuringSearch(benchmark::State& state) {
    bench::ViewerHost host(kWindowWidth, kWindowHeight);
    try {
        LoadQuietly(host, 1);
    } catch (std::exception const& e) {
        state.SkipWithError(e.what());
        return;
    }
    Vellum::VellumControlProbe inspect(host.ControlPtr());
    auto& scroller = *inspect.Scroller();
    platform::ui::Compositor compositor;
    auto& dispatcher = platform::Dispatcher::RequireCurrent();
    std::vector<double> frames;
    for (auto _ : state) {
        scroller.ChangeView(std::nullopt, 0.0, std::nullopt, true);
        host.RunUntilIdle();
        Find(host);
        const auto start = Clock::now();
        for (int i = 0; i < kNotches; ++i) {
            const auto due = start + i * kNotchInterval;
            dispatcher.PostAt(due, [&, due] {
                if (!inspect.Search().Running()) {
                    return;
                }
                scroller.ScrollByUser(std::nullopt,
                                      scroller.VerticalOffset() +
                                          platform::ui::ScrollViewer::WheelNotchPixels);
                compositor.Render(host.Window());
                frames.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            });
        }
        try {
            host.WaitForEvent("findComplete|", kTimeout);
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        host.RunFor(kNotches * kNotchInterval);
        host.Command("findClear", {});
        host.RunUntilIdle();
    }
    if (frames.empty()) {
        state.SkipWithError("the search ended before the first notch");
        return;
    }
    std::sort(frames.begin(), frames.end());
    const double p95 = frames[frames.size() * 95 / 100];
    state.counters["notches"] = double(frames.size());
    state.counters["p95_ms"] = p95;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["max_ms"] = frames.back();
    state.counters["limit_ms"] = kFrameLimitMs;
    state.counters["met"] = p95 <= kFrameLimitMs ? 1 : 0;
}
BENCHMARK(BM_ScrollFrameDuringSearch)->Iterations(3)->Unit(benchmark::kMillisecond);

constexpr uint32_t kHugePages = 100'000;
constexpr double kKeptLimitMB = 50;

// A search of 100,000 pages, each with the word once, run to its end: what it keeps of
// the matches (`kept_MB`), and the process's resident memory afterwards against before
// (`resident_growth_MB`, which counts the engine's caches too).
void BM_HugeDocumentSearchKeeps(benchmark::State& state) {
    static fixtures::PdfFixtures folder;
    const auto path = folder.Dir() / "huge-find.pdf";
    fixtures::WriteManyPages(path, kHugePages, false,
                             std::string("See the note on ") + bench::kFindWord + ".");
    for (auto _ : state) {
        bench::ViewerHost host(kWindowWidth, kWindowHeight);
        Vellum::VellumControlProbe inspect(host.ControlPtr());
        try {
            host.Update({{"path", path.string()}});
            host.WaitForEvent("loadComplete|", std::chrono::seconds(600));
            host.RunUntilIdle();
            const uint64_t before = bench::ResidentBytes();
            const auto start = Clock::now();
            Find(host);
            host.WaitForEvent("findComplete|", std::chrono::seconds(600));
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            if (host.LastFound() != "findComplete|" + std::to_string(kHugePages)) {
                throw std::runtime_error("the search ended with " + host.LastFound());
            }
            const double kept = double(inspect.Search().KeptBytes()) / 1e6;
            state.counters["kept_MB"] = kept;
            state.counters["resident_growth_MB"] =
                (double(bench::ResidentBytes()) - double(before)) / 1e6;
            state.counters["limit_MB"] = kKeptLimitMB;
            state.counters["met"] = kept < kKeptLimitMB ? 1 : 0;
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_HugeDocumentSearchKeeps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
