#pragma once
// What the benchmarks of whole quillet processes share: a copy of the application folder
// with a script bundle of the benchmark's own (its assets beside it), a process whose output
// is read line by line, and what the system says of a process's memory.

#include <filesystem>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillet_bench {

std::filesystem::path BinFolder();

// Starts `arguments` with `environment`'s variables before the process's own, its standard
// streams as `actions` set them; -1 when it cannot be started.
pid_t Launch(std::vector<std::string> arguments, std::vector<std::string> const& environment,
             posix_spawn_file_actions_t const& actions);

// A manual of `pages` letter pages of text (sample-pdf), written once per process into a
// temporary folder: with `links` link annotations a page, and its objects in object streams
// (qpdf) when asked, as most long documents written today keep them.
std::filesystem::path GeneratedManual(int pages, int links = 0, bool inObjectStreams = false);

// A copy of the application folder whose script is `bundle`, made once per bundle.
std::filesystem::path AppFolder(std::filesystem::path const& bundle);

// One running process with its standard output and error read line by line.
class Process {
public:
    explicit Process(std::vector<std::string> arguments,
                     std::vector<std::string> const& environment = {});
    ~Process();
    Process(Process const&) = delete;
    Process& operator=(Process const&) = delete;

    // A process that has ended takes nothing more: the write fails (SIGPIPE is ignored).
    void Say(std::string const& text);
    // Reads until a line matches; the match's first group (the whole line without one), or ""
    // at the end of output.
    std::string WaitFor(std::regex const& pattern);
    int Wait();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

// The whole run of a program, in seconds.
double SecondsToRun(std::vector<std::string> arguments);
// A process's peak resident memory (VmHWM), in bytes.
uint64_t PeakResidentOf(pid_t pid);
// Its children, theirs, and so on: the script's supervisor and the Node it starts.
std::vector<pid_t> DescendantsOf(pid_t pid);

} // namespace quillet_bench
