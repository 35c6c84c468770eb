// The outside packages and the core's images as an app meets them: whole quillet processes
// whose script uses them, measured against whole reference processes in the same run.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/write_png.h"
#include "quillet_process.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace quillet_bench;

fs::path Scratch(std::string const& name) {
    const auto folder =
        fs::temp_directory_path() / ("quillet-packages-bench-" + std::to_string(getpid())) / name;
    fs::create_directories(folder);
    return folder;
}

double Number(std::string const& line, std::string const& key) {
    std::smatch found;
    const std::regex pattern(key + "=([0-9.e+-]+)");
    return std::regex_search(line, found, pattern) ? std::stod(found[1]) : -1;
}

// From the app's first multiSet to its multiGet of every key, inside the script, against the
// sqlite3 tool doing the same on the same schema and settings, a transaction a statement.
void BM_StorageAgainstSqlite(benchmark::State& state) {
    const auto quillet = (AppFolder(QUILLET_BENCH_STORAGE_BUNDLE) / "quillet").string();
    double app = 0;
    double tool = 0;
    for (auto _ : state) {
        const auto data = Scratch("storage-" + std::to_string(state.iterations()));
        {
            Process process({quillet, "--headless", "--automation", "-"},
                            {"XDG_DATA_HOME=" + data.string()});
            const auto said = process.WaitFor(std::regex("storage set_ms"));
            app = Number(said, "set_ms") + Number(said, "get_ms");
            if (Number(said, "got") != 10000) {
                state.SkipWithError("the app did not read back every key");
            }
            process.Say("quit\n");
        }
        const auto script = data / "reference.sql";
        {
            std::ofstream sql(script);
            sql << "PRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\n"
                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                   "WITHOUT ROWID;\n";
            for (int i = 0; i < 10000; ++i) {
                sql << "INSERT OR REPLACE INTO kv (key, value) VALUES ('key-" << i << "', 'value "
                    << i << "');\n";
            }
            sql << "SELECT key, value FROM kv;\n";
        }
        tool = SecondsToRun({"sh", "-c", "sqlite3 \"$0\" < \"$1\" > /dev/null",
                             (data / "reference.db").string(), script.string()}) *
               1000;
        state.SetIterationTime(app / 1000);
    }
    state.counters["app_ms"] = app;
    state.counters["sqlite3_ms"] = tool;
    state.counters["ratio"] = app / tool;
    state.counters["limit"] = 2;
    state.counters["met"] = app > 0 && app / tool <= 2;
}
BENCHMARK(BM_StorageAgainstSqlite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// react-native-fs reading a 10 MB file as base64, from the call until the script has the
// text, against the base64 tool encoding the same file as a whole process.
void BM_ReadFileBase64AgainstBase64Tool(benchmark::State& state) {
    const auto file = Scratch("files") / "ten-megabytes.bin";
    {
        std::mt19937 random(7);
        std::string bytes(10 << 20, '\0');
        for (auto& byte : bytes) {
            byte = char(random());
        }
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const auto quillet = (AppFolder(QUILLET_BENCH_READ_BUNDLE) / "quillet").string();
    double app = 0;
    double tool = 0;
    for (auto _ : state) {
        {
            Process process({quillet, "--headless", "--automation", "-", "--", file.string()});
            const auto said = process.WaitFor(std::regex("read ms"));
            app = Number(said, "ms");
            // Four characters for every three bytes, the last group padded.
            if (Number(said, "length") != double(((10 << 20) + 2) / 3 * 4)) {
                state.SkipWithError("the app did not read the whole file");
            }
            process.Say("quit\n");
        }
        tool = SecondsToRun({"sh", "-c", "base64 \"$0\" > /dev/null", file.string()}) * 1000;
        state.SetIterationTime(app / 1000);
    }
    state.counters["app_ms"] = app;
    state.counters["base64_ms"] = tool;
    state.counters["ratio"] = app / tool;
    state.counters["limit"] = 3;
    state.counters["met"] = app > 0 && app / tool <= 3;
}
BENCHMARK(BM_ReadFileBase64AgainstBase64Tool)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A FlatList of 200 local PNGs of 400 x 300 (94 MB decoded, more than the image store's
// 64 MB) scrolled from top to bottom by 200 wheel notches, one each 50 ms: from each notch's
// due time until the frame after it is drawn; and how much the process's memory grew from
// the first screen to the end.
void BM_ImageListFrames(benchmark::State& state) {
    constexpr int kImages = 200;
    const auto folder = Scratch("images");
    for (int i = 0; i < kImages; ++i) {
        platform::imaging::PixelBuffer pixels;
        pixels.Width = 400;
        pixels.Height = 300;
        pixels.Format = platform::imaging::PixelFormat::Bgrx8;
        pixels.Bytes.resize(size_t(400) * 300 * 4);
        for (uint32_t y = 0; y < 300; ++y) {
            for (uint32_t x = 0; x < 400; ++x) {
                uint8_t* p = pixels.Bytes.data() + (size_t(y) * 400 + x) * 4;
                p[0] = uint8_t(x + i * 13);
                p[1] = uint8_t(y + i * 7);
                p[2] = uint8_t(x ^ y ^ i);
                p[3] = 255;
            }
        }
        platform::imaging::WritePng(pixels, folder / ("image-" + std::to_string(i) + ".png"));
    }
    const auto quillet = (AppFolder(QUILLET_BENCH_IMAGES_BUNDLE) / "quillet").string();
    double p95 = 0;
    double median = 0;
    double growth = 0;
    for (auto _ : state) {
        Process process(
            {quillet, "--automation", "-", "--", folder.string() + " " + std::to_string(kImages)});
        process.Say("size 1280 800\nwait-find Image 0\nwait-idle\nframe-time 1\n");
        process.WaitFor(std::regex("^frame-time"));
        const auto resident = [&] {
            std::ifstream status("/proc/" + std::to_string(process.Pid()) + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.starts_with("VmRSS:")) {
                    return double(std::stoull(line.substr(6))) / 1024;
                }
            }
            return 0.0;
        };
        const double before = resident();
        // 320 pixels a notch: the list's 64,000 pixels in 200 notches.
        process.Say("wheel-frames 200 -800 50\n");
        const std::string said = process.WaitFor(std::regex("^wheel-frames median_ms"));
        std::smatch figures;
        if (std::regex_search(said, figures,
                              std::regex(R"(([0-9.e+-]+) p95_ms ([0-9.e+-]+) max_ms)"))) {
            median = std::stod(figures[1]);
            p95 = std::stod(figures[2]);
        }
        growth = double(PeakResidentOf(process.Pid())) / (1 << 20) - before;
        process.Say("quit\n");
        state.SetIterationTime(p95 / 1000);
    }
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["growth_MB"] = growth;
    state.counters["decoded_MB"] = kImages * 400.0 * 300 * 4 / (1 << 20);
    state.counters["budget_MB"] = 64;
    state.counters["limit_ms"] = 16;
    state.counters["met"] = p95 > 0 && p95 <= 16 && growth < 64 + 32;
}
BENCHMARK(BM_ImageListFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
