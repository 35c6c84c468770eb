/*
 * Checks a file, runs lp on it and turns the way the child ended into a code and a text. Print is
 * called on a UI thread and sends PrintNow to the background; PrintNow's result goes into an
 * outcome shared with the completion, which hands it to the caller's function. PrintNow goes from
 * the file to the child's start, its end and its status, and returns as soon as one of them
 * settles the answer.
 */
#include "PrintJob.h"

#include "ChildProcess.h"
#include "FileError.h"
#include "platform/dispatcher.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace Quillet {

namespace {

PrintOutcome CutShort() {
    return {"ECANCELED", "Printing was cut short: the application is ending."};
}

std::string Trimmed(std::string const& text) {
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // In text of blanks only, the forward search stops at the end and the backward one at the
    // beginning, so first is not below last and the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

bool Says(std::string const& text, std::string const& words) {
    return std::search(text.begin(), text.end(), words.begin(), words.end(), [](char a, char b) {
               return std::tolower(a) == std::tolower(b);
           }) != text.end();
}

std::string Within(std::chrono::milliseconds limit) {
    // Whole seconds are told as seconds and anything else in milliseconds: 30000 gives "30
    // seconds", 1500 gives "1500 ms".
    return limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " seconds"
                                     : std::to_string(limit.count()) + " ms";
}

PrintOutcome FileFailure(int error, std::filesystem::path const& file, std::string why = {}) {
    auto failure = FileErrorOf(error, "print", file, std::move(why));
    return {std::move(failure.code), std::move(failure.message)};
}

PrintOutcome PrintNow(std::filesystem::path const& file, std::string const& title,
                      std::chrono::milliseconds limit, platform::CancellationToken const& cancel) {
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file passes the check below.
    if (::stat(file.c_str(), &status) != 0) {
        return FileFailure(errno, file);
    }
    if (!S_ISREG(status.st_mode)) {
        return FileFailure(EINVAL, file, "not a regular file");
    }
    const auto run = RunChild({"lp", "-t", title, "--", file.string()}, limit, cancel);
    if (run.end == ChildRun::End::NotStarted) {
        // For a child that did not start, status holds an errno value, not an exit status, so this
        // case has to come before the tests of status below.
        if (run.status == ENOENT) {
            return {"ENOLP", "Printing needs the system's print service (CUPS): the lp command "
                             "was not found."};
        }
        return {"EPRINT", std::string("The lp command could not be started: ") +
                              std::strerror(run.status) + "."};
    }
    if (run.end == ChildRun::End::TimedOut) {
        return {"ETIMEDOUT", "The print service did not answer within " + Within(limit) + "."};
    }
    if (run.end == ChildRun::End::Cancelled) {
        return CutShort();
    }
    if (run.status == 0) {
        return {"", Trimmed(run.out)};
    }
    // CUPS's words when nothing is the default destination, in any of its versions.
    if (Says(run.err, "no default destination")) {
        return {"ENOPRINTER", "No printer is configured."};
    }
    // lp's own words are preferred; the bare status is told only when its error output is empty or
    // blank.
    if (auto said = Trimmed(run.err); !said.empty()) {
        return {"EPRINT", std::move(said)};
    }
    return {"EPRINT", "lp ended with status " + std::to_string(run.status) + "."};
}

} // namespace

void Print(std::filesystem::path const& file, std::string const& title,
           std::chrono::milliseconds limit, std::function<void(PrintOutcome const&)> done) {
    auto& dispatcher = platform::Dispatcher::RequireCurrent();
    // Left in place when the application's end skips the work.
    auto outcome = std::make_shared<PrintOutcome>(CutShort());
    // The work captures copies, since the caller's references may be gone by the time it runs.
    dispatcher.RunInBackground(
        [file, title, limit, outcome, cancel = dispatcher.ShutdownToken()] {
            *outcome = PrintNow(file, title, limit, cancel);
        },
        [outcome, done = std::move(done)] { done(*outcome); });
}

} // namespace Quillet
