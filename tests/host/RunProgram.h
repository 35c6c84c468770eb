#pragma once
// Runs a program to its end, with text on its standard input, and gives back its exit
// status and what it wrote on standard output and standard error.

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

} // namespace host_test
