#pragma once
// Hands a PDF file to the system's print service, CUPS's `lp`, found on PATH: `lp -t TITLE
// -- FILE` as an argument vector, so that neither the title nor the file's name can change
// what lp does. The file is looked at and lp runs on the worker pool, for at most `limit`
// (then it is killed), and it is cut short when the application ends; `done` runs on the
// calling UI thread.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace Quillet {

struct PrintOutcome {
    // Empty when lp took the file. Else why not, as a code: the file's ("ENOENT", "EINVAL"
    // for what is not a regular file), "ENOLP" (no lp on PATH), "ENOPRINTER" (none is the
    // default), "ETIMEDOUT", "ECANCELED" (the application ended) or "EPRINT" (lp failed).
    std::string code;
    // lp's answer ("request id is office-12 (1 file(s))") when it took the file, else what
    // went wrong, for a person: lp's own words when it said why.
    std::string text;
};

void Print(std::filesystem::path const& file, std::string const& title,
           std::chrono::milliseconds limit, std::function<void(PrintOutcome const&)> done);

} // namespace Quillet
