// The host program as a person meets it: whole quillet processes, with a bundle of the
// benchmark's own, measured against whole reference processes in the same run.

#include "bench_documents.h"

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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BinFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A copy of the application folder whose script is `bundle` (the benchmark's own unless
// said otherwise).
fs::path AppFolder(fs::path const& bundle = QUILLET_BENCH_BUNDLE) {
    static std::map<fs::path, fs::path> folders;
    if (auto found = folders.find(bundle); found != folders.end()) {
        return found->second;
    }
    return folders[bundle] = [&] {
        auto folder = fs::temp_directory_path() /
                      ("quillet-bench-" + std::to_string(getpid()) + "-" + bundle.stem().string());
        fs::create_directories(folder);
        for (auto const& entry : fs::directory_iterator(BinFolder())) {
            const auto name = entry.path().filename().string();
            if (name == "quillet" || name == "script-supervisor" || name == "scriptHost.js" ||
                name.ends_with(".so") || name.ends_with(".dll") || name.ends_with(".xaml") ||
                name == "activation.manifest") {
                fs::copy(entry.path(), folder / name, fs::copy_options::overwrite_existing);
            }
        }
        fs::copy(BinFolder() / "Vellum", folder / "Vellum",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(bundle, folder / "index.windows.bundle",
                      fs::copy_options::overwrite_existing);
        return folder;
    }();
}

// One running process with its standard output and error read line by line.
class Process {
public:
    explicit Process(std::vector<std::string> arguments) {
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        pipe2(in, O_CLOEXEC);
        pipe2(out, O_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Process() {
        close(input_);
        close(output_);
        Wait();
    }

    // A process that has ended takes nothing more: the write fails (SIGPIPE is ignored).
    void Say(std::string const& text) { (void)!write(input_, text.data(), text.size()); }

    // Reads until a line matches; the match's first group, or "" at the end of output.
    std::string WaitFor(std::regex const& pattern) {
        for (;;) {
            for (auto newline = pending_.find('\n'); newline != std::string::npos;
                 newline = pending_.find('\n')) {
                const std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                std::smatch match;
                if (std::regex_search(line, match, pattern)) {
                    return match.size() > 1 ? match[1].str() : line;
                }
            }
            char buffer[4096];
            const ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0) {
                return {};
            }
            pending_.append(buffer, size_t(n));
        }
    }

    int Wait() {
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        return 0;
    }

    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

double SecondsToRun(std::vector<std::string> arguments) {
    const auto start = Clock::now();
    Process process(std::move(arguments));
    process.WaitFor(std::regex("$^")); // to the end of its output
    process.Wait();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

uint64_t PeakResidentOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

// Its children, theirs, and so on: the script's supervisor and the Node it starts.
std::vector<pid_t> DescendantsOf(pid_t pid) {
    std::vector<pid_t> descendants;
    for (auto const& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t child; list >> child;) {
            descendants.push_back(child);
            for (pid_t further : DescendantsOf(child)) {
                descendants.push_back(further);
            }
        }
    }
    return descendants;
}

fs::path const& FiftyTwoPages() {
    static const fs::path path = [] {
        auto path =
            fs::temp_directory_path() / ("quillet-bench-52-" + std::to_string(getpid()) + ".pdf");
        SecondsToRun({(BinFolder() / "sample-pdf").string(), path.string(), "52"});
        return path;
    }();
    return path;
}

void BM_LaunchToFirstPage(benchmark::State& state) {
    const auto quillet = (AppFolder() / "quillet").string();
    const auto document = FiftyTwoPages().string();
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
    const auto quillet = (AppFolder() / "quillet").string();
    const auto document = FiftyTwoPages().string();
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
    const auto quillet = (AppFolder() / "quillet").string();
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
    const auto document = FiftyTwoPages().string();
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
