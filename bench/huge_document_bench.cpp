// Documents of 100,000 and 1,000,000 pages (one shared content stream each, so that
// the page tree is what costs): from the update that sets "path" to loadComplete,
// against MuPDF opening the same file and loading its page tree; and the process's peak
// resident memory through the load and the preview pass, beside MuPDF's own for its
// page-tree load.

#include "VellumControlProbe.h"
#include "many_pages.h"
#include "mupdf_reference.h"
#include "pdf_fixtures.h"
#include "peak_memory.h"
#include "viewer_host.h"

#include <benchmark/benchmark.h>
#include <map>
#include <stdexcept>

namespace {

using Clock = bench::ViewerHost::Clock;

constexpr float kWindowWidth = 1024;
constexpr float kWindowHeight = 768;
constexpr auto kTimeout = std::chrono::seconds(600);

// The memory each page count must stay under, in MB.
double PeakLimitMB(int64_t pages) {
    return pages > 100'000 ? 1000 : 300;
}

std::filesystem::path const& Document(uint32_t pages) {
    static fixtures::PdfFixtures folder;
    static std::map<uint32_t, std::filesystem::path> written;
    auto [at, isNew] = written.try_emplace(pages, folder.Dir() / (std::to_string(pages) + ".pdf"));
    if (isNew) {
        fixtures::WriteManyPages(at->second, pages);
    }
    return at->second;
}

void BM_HugeDocumentLoadAgainstPageTree(benchmark::State& state) {
    const auto pages = static_cast<uint32_t>(state.range(0));
    const auto& path = Document(pages);
    double ours = 0;
    double reference = 0;
    double peakMB = 0;
    double referencePeakMB = 0;
    double previewSeconds = 0;
    for (auto _ : state) {
        {
            if (!bench::ResetPeakResident()) {
                state.SkipWithError("the kernel does not let the peak resident size be reset");
                return;
            }
            const auto start = Clock::now();
            bench::MupdfReference mupdf(path);
            if (mupdf.LoadPageTree() != static_cast<int>(pages)) {
                state.SkipWithError("MuPDF counts another number of pages");
                return;
            }
            reference = std::chrono::duration<double>(Clock::now() - start).count();
            referencePeakMB = double(bench::PeakResidentBytes()) / 1e6;
        }
        bench::ResetPeakResident();
        bench::ViewerHost host(kWindowWidth, kWindowHeight);
        const auto start = Clock::now();
        Clock::time_point sent;
        try {
            host.Update({{"path", path.string()}});
            sent = host.WaitForEvent("loadComplete|", kTimeout);
        } catch (std::exception const& e) {
            state.SkipWithError(e.what());
            return;
        }
        host.RunUntilIdle();
        ours = std::chrono::duration<double>(sent - start).count();
        previewSeconds = std::chrono::duration<double>(Clock::now() - sent).count();
        peakMB = double(bench::PeakResidentBytes()) / 1e6;
        if (Vellum::VellumControlProbe(host.ControlPtr()).Pages().size() != pages) {
            state.SkipWithError("the viewer shows another number of pages");
            return;
        }
        state.SetIterationTime(ours);
    }
    state.counters["load_s"] = ours;
    state.counters["mupdf_tree_s"] = reference;
    state.counters["ratio"] = ours / reference;
    state.counters["preview_s"] = previewSeconds;
    state.counters["peak_MB"] = peakMB;
    state.counters["mupdf_peak_MB"] = referencePeakMB;
    state.counters["peak_limit_MB"] = PeakLimitMB(pages);
    state.counters["peak_met"] = peakMB < PeakLimitMB(pages) ? 1 : 0;
}
BENCHMARK(BM_HugeDocumentLoadAgainstPageTree)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
