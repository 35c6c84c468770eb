/*
 * Writes labelled lines to standard error. Write drops a message below a threshold taken from the
 * environment, while Error skips that test; both end in WriteLine, whose one mutex keeps lines
 * from different threads whole.
 */
#include "platform/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform::log {

namespace {

// Set as the library loads, before main.
const auto loaded = std::chrono::steady_clock::now();

Level Threshold() {
    // Read once, on the first call: changing the variable later has no effect. Unset or
    // unrecognised, "DEBUG" in capitals included, it gives Warn.
    static const Level threshold = [] {
        const char* setting = std::getenv("QUILLET_LOG");
        const std::string_view value = setting ? setting : "";
        if (value == "debug") {
            return Level::Debug;
        }
        if (value == "info") {
            return Level::Info;
        }
        return Level::Warn;
    }();
    return threshold;
}

std::string_view NameOf(Level level) {
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warn:
        return "warn";
    }
    return "log";
}

} // namespace

bool Enabled(Level level) {
    return level >= Threshold();
}

namespace {

void WriteLine(std::string_view label, std::string_view text) {
    std::string line;
    // The 3 are the colon, the space and the newline: "warn" and "disk full" make 4 + 9 + 3 = 16
    // bytes.
    line.reserve(label.size() + text.size() + 3);
    line.append(label).append(": ").append(text).push_back('\n');
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void Write(Level level, std::string_view text) {
    if (Enabled(level)) {
        WriteLine(NameOf(level), text);
    }
}

void Error(std::string_view text) {
    WriteLine(program_invocation_short_name, text);
}

double MillisecondsSinceStart() {
    // A steady clock never steps back when the system time is set, and the double keeps fractions:
    // 1500 microseconds give 1.5.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loaded)
        .count();
}

} // namespace platform::log
