#include "app/command_output.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using platform::app::detail::CommandOutput;

// A program's output once it ends well, and nothing for every way it may not: real programs,
// run without a shell.
TEST(CommandOutput, GivesWhatAProgramPrintsOnlyWhenItEndsWell) {
    struct Case {
        const char* what;
        std::vector<std::string> argv;
        std::optional<std::string> output;
    };
    const Case cases[] = {
        {"its output", {"echo", "'prefer-dark'"}, "'prefer-dark'\n"},
        {"its arguments as they are, no shell reading them",
         {"printf", "%s|%s", "a; b", "$HOME `x`"},
         "a; b|$HOME `x`"},
        {"its errors discarded", {"sh", "-c", "echo out; echo err >&2"}, "out\n"},
        {"nothing to read", {"cat"}, ""},
        {"a failure", {"sh", "-c", "echo half; exit 3"}, std::nullopt},
        {"a signal", {"sh", "-c", "kill -9 $$"}, std::nullopt},
        {"a program that does not exist", {"quillet-no-such-program"}, std::nullopt},
        {"no program", {}, std::nullopt},
        {"more than an answer", {"head", "-c", "100000", "/dev/zero"}, std::nullopt},
        // Killed at the time limit, whether it holds its output open or not, with what it
        // started.
        {"a program that never ends", {"sleep", "60"}, std::nullopt},
        {"one that closed its output and left a child running",
         {"sh", "-c", "exec >&-; sleep 60; true"},
         std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommandOutput(c.argv, 300ms), c.output);
    }
}
