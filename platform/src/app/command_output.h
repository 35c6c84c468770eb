#pragma once
// What a program prints, for a question only a tool of the desktop answers (gsettings). The
// program runs from its argument list, which no shell reads, found on PATH, with nothing
// to read, its errors discarded and the signals' dispositions a new process has. It blocks
// the calling thread until the program ends or the time is up: call it off the UI thread.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::app::detail {

// The program's standard output, once it has ended with status 0. Nothing when it cannot
// start, ends otherwise, prints more than a question's answer (64 KiB), or has not ended
// within `timeout`: it is then killed, with whatever it started.
std::optional<std::string> CommandOutput(std::vector<std::string> const& argv,
                                         std::chrono::milliseconds timeout);

} // namespace platform::app::detail
