#pragma once
// The platform's log, on standard error: what failed where nobody awaited it, and what
// the application model did, for people and tests to follow. QUILLET_LOG sets the
// lowest level written: "debug", "info" or "warn" (the default).

#include <string_view>

namespace platform::log {

enum class Level { Debug = 0, Info = 1, Warn = 2 };

// Whether a line of this level is written.
bool Enabled(Level level);

// Writes "<level>: <text>" as one line, whole even when threads write at once.
void Write(Level level, std::string_view text);

inline void Debug(std::string_view text) {
    Write(Level::Debug, text);
}
inline void Info(std::string_view text) {
    Write(Level::Info, text);
}
inline void Warn(std::string_view text) {
    Write(Level::Warn, text);
}

// Milliseconds since the process started using the platform: since its library was
// loaded, before main.
double MillisecondsSinceStart();

// Writes "<program>: <text>" as one line, whatever QUILLET_LOG says: what ends the
// application or stops what a person asked for, in the program's own voice.
void Error(std::string_view text);

} // namespace platform::log
