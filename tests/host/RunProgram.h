#pragma once
// Runs a program to its end, with text on its standard input, and gives back its exit
// status and what it wrote on standard output and standard error.

#include <functional>
#include <string>
#include <vector>

namespace host_test {

struct ProgramRun {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// The program starts in `workingDirectory` when one is given, else in the caller's.
ProgramRun RunProgram(std::string const& program, std::vector<std::string> const& arguments,
                      std::string const& input = {},
                      std::vector<std::string> const& environment = {},
                      std::string const& workingDirectory = {});

// A conversation with a running program: once its standard output holds `after` (from the
// start of the run), `action` is taken (changing a file under it, say) and `input` is
// written next. The input stays open until every step is taken, or the program ends.
struct ProgramStep {
    std::string after;
    std::function<void()> action;
    std::string input;
};

ProgramRun RunProgramInSteps(std::string const& program, std::vector<std::string> const& arguments,
                             std::string const& input, std::vector<ProgramStep> steps,
                             std::vector<std::string> const& environment = {},
                             std::string const& workingDirectory = {});

} // namespace host_test
