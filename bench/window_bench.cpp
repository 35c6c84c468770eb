// What a person waits for and what a viewer holds, in a real window: quillet against MuPDF's
// own X11 viewer on the same documents, in the same run, on a private X display (Xvfb) whose
// screen the benchmark watches. A page is visible once the screen shows its text: enough
// dark pixels below the height of a toolbar, on a white root window.

#include "bench_documents.h"
#include "quillet_process.h"
#include "side_by_side.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using namespace quillet_bench;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
// Below any toolbar, above any page's foot.
constexpr int kBandTop = 120;
constexpr int kBandHeight = 300;
constexpr int kDarkPixelsOfAPage = 800;

pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> const& environment,
            bool quiet = true) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const pid_t pid = Launch(std::move(arguments), environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An Xvfb of the benchmark's own, on a display number it picks itself, with a white root.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string screen =
            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        server_ = Launch({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                          "-wr", "-nolisten", "tcp"},
                         {}, actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char number[16] = {};
        const ssize_t n = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (n <= 0) {
            return;
        }
        name_.assign(1, ':').append(number, size_t(n));
        while (!name_.empty() && (name_.back() == '\n')) {
            name_.pop_back();
        }
        display_ = XOpenDisplay(name_.c_str());
    }
    ~XServer() {
        if (display_) {
            XCloseDisplay(display_);
        }
        if (server_ > 0) {
            End(server_);
        }
    }
    XServer(XServer const&) = delete;
    XServer& operator=(XServer const&) = delete;

    bool Ready() const { return display_ != nullptr; }
    std::string Variable() const { return "DISPLAY=" + name_; }

    // The dark pixels of the band where a page's text shows.
    int DarkPixels() const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, kBandTop, kScreenWidth,
                                  kBandHeight, AllPlanes, ZPixmap);
        if (!image) {
            return 0;
        }
        int dark = 0;
        for (int y = 0; y < kBandHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const auto r = (pixel >> 16) & 0xFF;
                const auto g = (pixel >> 8) & 0xFF;
                const auto b = pixel & 0xFF;
                dark += r < 96 && g < 96 && b < 96;
            }
        }
        XDestroyImage(image);
        return dark;
    }

    // Waits until the screen has shown no change for `quiet`, or `limit` has passed.
    Clock::time_point Settled(Clock::duration quiet, Clock::duration limit) const {
        const auto start = Clock::now();
        int last = DarkPixels();
        auto lastChange = Clock::now();
        while (Clock::now() - lastChange < quiet && Clock::now() - start < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (const int now = DarkPixels(); now != last) {
                last = now;
                lastChange = Clock::now();
            }
        }
        return lastChange;
    }

private:
    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

XServer& Screen() {
    static XServer server;
    return server;
}

struct Viewer {
    std::string name;
    std::vector<std::string> (*command)(std::string const& document);
};

std::vector<std::string> Quillet(std::string const& document) {
    return {(BinFolder() / "quillet").string(), document};
}

std::vector<std::string> MupdfViewer(std::string const& document) {
    return {"mupdf", document};
}

// A folder of its own for the state a viewer keeps between runs (quillet remembers each
// document's page and zoom): every launch opens its document for the first time, whatever
// the benchmark before did with it. The folders go when the benchmark ends.
std::string FreshStateFolder() {
    static const struct RunFolder {
        fs::path path = fs::temp_directory_path() /
                        ("quillet-bench-state-" + std::to_string(getpid()));
        ~RunFolder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } run;
    static int launches = 0;
    const auto folder = run.path / std::to_string(++launches);
    fs::create_directories(folder);
    return "XDG_DATA_HOME=" + folder.string();
}

// From the start of the program until the screen shows a page's text; nullopt after 10 s.
std::optional<Clock::duration> LaunchToPageVisible(std::vector<std::string> const& command,
                                                   pid_t& running) {
    auto& screen = Screen();
    // The window of the run before, gone.
    while (screen.DarkPixels() >= kDarkPixelsOfAPage) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto start = Clock::now();
    running = Spawn(command, {screen.Variable(), FreshStateFolder()});
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (screen.DarkPixels() >= kDarkPixelsOfAPage) {
            return Clock::now() - start;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::nullopt;
}

// The documents of the run: two generated manuals and a long one whose page objects are in
// object streams beside its links, as most long documents written today keep them.
fs::path Document(int which) {
    return which == 0   ? GeneratedManual(52)
           : which == 1 ? GeneratedManual(311)
                        : GeneratedManual(2000, 24, true);
}

bool MissingTools(benchmark::State& state) {
    if (!Screen().Ready()) {
        state.SkipWithError("Xvfb cannot be started");
        return true;
    }
    if (system("command -v mupdf >/dev/null && command -v qpdf >/dev/null") != 0) {
        state.SkipWithError("MuPDF's viewer (mupdf) or qpdf is not installed: scripts/bench-window "
                            "installs them");
        return true;
    }
    return false;
}

void BM_LaunchToPageVisible(benchmark::State& state) {
    if (MissingTools(state)) {
        return;
    }
    const auto document = Document(int(state.range(0))).string();
    bench::SideBySide figures("quillet", "mupdf");
    for (auto _ : state) {
        pid_t ours = -1;
        pid_t theirs = -1;
        const auto quillet = LaunchToPageVisible(Quillet(document), ours);
        End(ours);
        const auto mupdf = LaunchToPageVisible(MupdfViewer(document), theirs);
        End(theirs);
        if (!quillet || !mupdf) {
            state.SkipWithError("a page never showed");
            return;
        }
        figures.Add(*quillet, *mupdf);
        state.SetIterationTime(std::chrono::duration<double>(*quillet).count());
    }
    figures.Report(state, state.range(0) == 2 ? 1.0 : 1.5);
}
BENCHMARK(BM_LaunchToPageVisible)
    ->ArgName("document")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    // A launch varies by a fifth from one run to the next: fifteen make a steady median.
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of a process and of those it started.
double PeakMegabytes(pid_t pid) {
    uint64_t peak = PeakResidentOf(pid);
    for (pid_t child : DescendantsOf(pid)) {
        peak += PeakResidentOf(child);
    }
    return double(peak) / (1 << 20);
}

// Presses a key `times` times in the window under the screen's centre.
void PressKey(std::string const& key, int times) {
    const std::string command = "xdotool mousemove " + std::to_string(kScreenWidth / 2) + " " +
                                std::to_string(kScreenHeight / 2) + " key --delay 4 --repeat " +
                                std::to_string(times) + " " + key;
    Spawn({"sh", "-c", command}, {Screen().Variable()});
    wait(nullptr);
}

// The 311-page manual opened, left idle for three seconds, then paged through to its last
// page: the peak memory of each viewer after each, in MiB.
void BM_MemoryOpenAndPagedThrough(benchmark::State& state) {
    if (MissingTools(state)) {
        return;
    }
    const auto document = Document(1).string();
    double idle[2] = {};
    double paged[2] = {};
    for (auto _ : state) {
        int side = 0;
        for (auto* command : {&Quillet, &MupdfViewer}) {
            pid_t running = -1;
            if (!LaunchToPageVisible(command(document), running)) {
                End(running);
                state.SkipWithError("a page never showed");
                return;
            }
            std::this_thread::sleep_for(std::chrono::seconds(3));
            idle[side] = PeakMegabytes(running);
            // Far more presses than pages in either viewer, and End for good measure.
            PressKey("Next", 800);
            PressKey("End", 1);
            Screen().Settled(std::chrono::milliseconds(500), std::chrono::seconds(20));
            paged[side] = PeakMegabytes(running);
            End(running);
            ++side;
        }
        state.SetIterationTime(1);
    }
    state.counters["quillet_idle_MiB"] = idle[0];
    state.counters["mupdf_idle_MiB"] = idle[1];
    state.counters["quillet_paged_MiB"] = paged[0];
    state.counters["mupdf_paged_MiB"] = paged[1];
    state.counters["idle_limit_MiB"] = 80;
    state.counters["paged_limit_MiB"] = 106;
    state.counters["met"] = idle[0] <= 80 && paged[0] <= 106;
}
BENCHMARK(BM_MemoryOpenAndPagedThrough)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Three zoom steps ("+") until the screen stops changing for 300 ms.
void BM_ThreeZoomStepsUntilSettled(benchmark::State& state) {
    if (MissingTools(state)) {
        return;
    }
    const auto document = Document(1).string();
    bench::SideBySide figures("quillet", "mupdf");
    for (auto _ : state) {
        Clock::duration took[2] = {};
        int side = 0;
        for (auto* command : {&Quillet, &MupdfViewer}) {
            pid_t running = -1;
            if (!LaunchToPageVisible(command(document), running)) {
                End(running);
                state.SkipWithError("a page never showed");
                return;
            }
            Screen().Settled(std::chrono::milliseconds(500), std::chrono::seconds(10));
            const auto start = Clock::now();
            // Both zoom in with '+' alone: the same keys, typed as quickly.
            PressKey("plus", 3);
            took[side] =
                Screen().Settled(std::chrono::milliseconds(300), std::chrono::seconds(10)) - start;
            End(running);
            ++side;
        }
        figures.Add(took[0], took[1]);
        state.SetIterationTime(std::chrono::duration<double>(took[0]).count());
    }
    figures.Report(state, 1.2);
}
BENCHMARK(BM_ThreeZoomStepsUntilSettled)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
