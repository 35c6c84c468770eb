#pragma once
// Runs a program found on PATH to its end and keeps what it wrote: blocking, for a worker
// thread. It is started with an argument vector, so that no shell reads its arguments;
// it reads nothing (its standard input is /dev/null), inherits no descriptor beyond its
// standard three, and has a process group of its own and the default signal handling
// back (the UI thread's process blocks some signals). Past `limit`, or once `cancel` is
// cancelled, its whole group is killed.

#include "platform/cancellation.h"

#include <chrono>
#include <string>
#include <vector>

namespace Quillet {

struct ChildRun {
    enum class End { Exited, NotStarted, TimedOut, Cancelled };
    End end = End::NotStarted;
    // Exited: the exit status, or 128 + the signal that ended it. NotStarted: the errno
    // of the start (ENOENT when PATH holds no such program).
    int status = 0;
    // What it wrote on standard output and standard error, each up to 64 KiB.
    std::string out;
    std::string err;
};

ChildRun RunChild(std::vector<std::string> const& argv, std::chrono::milliseconds limit,
                  platform::CancellationToken const& cancel);

} // namespace Quillet
