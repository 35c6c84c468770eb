// The script runs: real quillet processes with test bundles, driven through
// --automation.

#include "AppFolder.h"
#include "RunProgram.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace host_test;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

extern char** environ;

namespace {

size_t Count(std::string const& text, std::string const& what) {
    size_t count = 0;
    for (auto at = text.find(what); at != text.npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

class ScriptRuntimeTest : public testing::Test {
protected:
    ScriptRuntimeTest() {
        app.UseBundle("scenarios");
        for (auto [name, pages] : {std::pair{"five.pdf", "5"}, std::pair{"three.pdf", "3"}}) {
            const auto path = (app.Path() / name).string();
            EXPECT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {path, pages}).status,
                      0);
        }
    }

    std::string Doc(char const* name) const { return (app.Path() / name).string(); }

    ProgramRun Run(std::vector<std::string> const& launch, std::string const& script,
                   std::vector<std::string> const& environment = {}) {
        return app.Automate(launch, script, environment);
    }

    AppFolder app;
};

TEST_F(ScriptRuntimeTest, TheScriptDrivesAViewerAndHearsItsEvents) {
    const auto run = Run({"viewer", Doc("five.pdf")},
                         "wait-event scale|2\nwait-script onChange {\"message\":\"scale|\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("script onChange {\"message\":\"loadComplete|5|612|792|\"}\n"));
    EXPECT_THAT(run.err, HasSubstr("script: A loadComplete|5|612|792|\n"));
    // setPage through a ref, then a new scale prop: changed in place, not reloaded.
    EXPECT_THAT(run.err, HasSubstr("script: A pageChanged|3|5\n"));
    EXPECT_THAT(run.out, HasSubstr("event scale|2.000000\n"));
    EXPECT_EQ(Count(run.out, "event loadComplete"), 1u);
}

TEST_F(ScriptRuntimeTest, UserInputReachesTheScript) {
    const auto run = Run({"viewer", Doc("five.pdf")},
                         "wait-event scale|2\nfind A\ntap 640 400\nwait-event pageSingleTap\n"
                         "wait-script onChange {\"message\":\"pageSingleTap|\n"
                         "wheel 120 ctrl\nwait-event scale|\n"
                         "wait-script onChange {\"message\":\"scale|\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found A at 0 0 1280 800\n"));
    EXPECT_THAT(run.err, HasSubstr("script: A pageSingleTap|"));
    EXPECT_THAT(run.out, HasSubstr("script onChange {\"message\":\"pageSingleTap|"));
    EXPECT_EQ(Count(run.out, "script onChange {\"message\":\"scale|"), 2u) << run.out;
}

TEST_F(ScriptRuntimeTest, TwoViewersWorkIndependently) {
    const auto run = Run({"two", Doc("five.pdf"), Doc("three.pdf")},
                         "wait-script onChange {\"message\":\"loadComplete\n"
                         "wait-script onChange {\"message\":\"loadComplete\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("script: A loadComplete|5|"));
    EXPECT_THAT(run.err, HasSubstr("script: B loadComplete|3|"));
}

TEST_F(ScriptRuntimeTest, AnUnmountedViewerLeavesTheWindow) {
    const auto run = Run({"unmount", Doc("five.pdf")},
                         "wait-event loadComplete\nwait-event loadComplete\nfind B\nfind A\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("script: unmounted"));
    // B came in the commit that took A away, so its load shows that commit applied.
    EXPECT_THAT(run.out, HasSubstr("found B at 0 0 1280 800"));
    EXPECT_THAT(run.err, HasSubstr("no element is named 'A'"));
}

// As React Native has it: an exception no handler catches is fatal, wherever it is thrown.
// Its stack leads to the app's own file and line, through the bundle's source map.
TEST_F(ScriptRuntimeTest, AnExceptionInAHandlerIsReportedWithItsSourceAndEndsTheApplication) {
    const auto run = Run({"throwInHandler", Doc("five.pdf")}, "wait-event never\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("quillet: script error: Error: handler failed on purpose\n"
                                   "    at onMessage ("));
    EXPECT_THAT(run.err, ContainsRegex("tests/host/bundles/scenarios/index.js:[0-9]+:[0-9]+\\)"));
}

struct Failure {
    const char* name;
    std::function<void(AppFolder const&)> prepare;
    std::vector<std::string> launch;
    const char* says;
    std::vector<std::string> environment = {};
};

TEST_F(ScriptRuntimeTest, AScriptFailureIsReportedAndEndsTheApplication) {
    auto raw = [](std::string text) {
        return [text](AppFolder const& a) { a.Write("index.windows.bundle", text); };
    };
    const Failure failures[] = {
        {"no bundle",
         [](AppFolder const& a) { a.Remove("index.windows.bundle"); },
         {},
         "index.windows.bundle is missing"},
        {"no node",
         [](AppFolder const&) {},
         {},
         "no 'node' program is on the PATH",
         {"PATH=/nonexistent"}},
        {"syntax error", raw("this is not javascript(;\n"), {}, "SyntaxError"},
        {"exception while the bundle runs",
         raw("throw new Error('boom while loading');\n"),
         {},
         "boom while loading"},
        {"exception while rendering",
         [](AppFolder const&) {},
         {"throwInRender"},
         "script error: Error: render failed on purpose"},
        {"component never registered",
         [](AppFolder const&) {},
         {"unregistered"},
         "\"Quillet\" has not been registered"},
        {"not a React Native bundle", raw("1 + 1;\n"), {}, "set up no batched bridge"},
        {"empty bundle", raw("\n"), {}, "is empty"},
        {"process dies",
         [](AppFolder const&) {},
         {"die"},
         "the script process ended with status 137"},
    };
    for (auto const& failure : failures) {
        AppFolder broken;
        broken.UseBundle("scenarios");
        failure.prepare(broken);
        const auto run = broken.Automate(failure.launch, "wait-event never\n", failure.environment);
        EXPECT_EQ(run.status, 1) << failure.name << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(failure.says)) << failure.name;
        EXPECT_THAT(run.err, Not(HasSubstr("no event starting with"))) << failure.name;
    }
}

TEST_F(ScriptRuntimeTest, WithDeveloperSupportAScriptErrorIsReportedAndTheApplicationGoesOn) {
    app.Write("index.windows.bundle", "throw new Error('boom while loading');\n");
    const auto run = RunProgram(app.Program(), {"--dev", "--timeout", "3000", "--automation", "-"},
                                "wait-event never\n");
    EXPECT_THAT(run.err, HasSubstr("boom while loading"));
    // Still running three seconds on: the wait gave up, not the application.
    EXPECT_THAT(run.err,
                HasSubstr("quillet: line 1: no event starting with 'never' within 3000 ms"));
    EXPECT_EQ(run.status, 1);
}

// quillet with an automation script it reads from a pipe the test holds open, so that
// it runs until the test ends it.
class RunningQuillet {
public:
    // quillet run on the automation lines the test says, with `arguments` after them.
    explicit RunningQuillet(AppFolder const& app, std::vector<std::string> arguments = {"pid"}) {
        int in[2];
        int err[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        // What it prints on either channel arrives in the order it was printed.
        posix_spawn_file_actions_adddup2(&actions, err[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        const std::string program = app.Program();
        arguments.insert(arguments.begin(), {"--automation", "-"});
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(err[1]);
        input_ = in[1];
        errors_ = err[0];
    }
    ~RunningQuillet() {
        close(input_);
        close(errors_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The ids of the script's process and of the one it started, once the script has said
    // them (on its console).
    std::pair<pid_t, pid_t> ScriptPids() {
        std::string text;
        const std::regex said(R"(script: pid (\d+) child (\d+))");
        char buffer[1024];
        for (;;) {
            std::smatch match;
            if (std::regex_search(text, match, said)) {
                return {std::stoi(match[1]), std::stoi(match[2])};
            }
            const ssize_t n = read(errors_, buffer, sizeof buffer);
            if (n <= 0) {
                ADD_FAILURE() << "quillet ended before its script said its pid: " << text;
                return {-1, -1};
            }
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    void Say(std::string const& line) { (void)!write(input_, line.data(), line.size()); }
    // What it printed until a line holds `text` (empty when it ended first).
    std::string ErrorsUntil(std::string const& text) {
        char buffer[4096];
        while (errorText_.find(text) == std::string::npos) {
            const ssize_t n = read(errors_, buffer, sizeof buffer);
            if (n <= 0) {
                return {};
            }
            errorText_.append(buffer, static_cast<size_t>(n));
        }
        return errorText_;
    }
    void Signal(int signal) { kill(pid_, signal); }
    bool EndsWithin(std::chrono::seconds limit) const;
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int errors_ = -1;
    std::string errorText_;
};

bool EndsWithin(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // A zombie of no parent of ours counts as ended.
        if (kill(pid, 0) != 0) {
            return true;
        }
        char state = 0;
        FILE* stat = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (stat) {
            (void)!fscanf(stat, "%*d %*s %c", &state);
            fclose(stat);
            if (state == 'Z') {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool RunningQuillet::EndsWithin(std::chrono::seconds limit) const {
    return ::EndsWithin(pid_, limit);
}

// During development a script error shows in the window, and the application waits for the
// script to run again: a new bundle replaces the error with the script's interface.
TEST_F(ScriptRuntimeTest, DuringDevelopmentAnErrorShowsInTheWindowUntilTheScriptRunsAgain) {
    app.Write("index.windows.bundle", "throw new Error('boom while loading');\n");
    RunningQuillet quillet(app, {"--dev", "--", "plain", Doc("five.pdf")});
    quillet.Say("wait-idle\npixel 4 4\n");
    EXPECT_THAT(quillet.ErrorsUntil("pixel 4 4 "), HasSubstr("pixel 4 4 #bb2828"));
    app.UseBundle("scenarios");
    quillet.Say("wait-event loadComplete\npixel 4 4\nquit\n");
    const auto after = quillet.ErrorsUntil("pixel 4 4 #e8e8e8");
    EXPECT_THAT(after, HasSubstr("pixel 4 4 #e8e8e8"));
    EXPECT_EQ(quillet.Wait(), 0);
}

// Neither the script nor what it starts outlives quillet, however quillet ends.
TEST_F(ScriptRuntimeTest, NoScriptOutlivesTheHost) {
    struct Case {
        const char* name;
        std::function<void(RunningQuillet&)> end;
        int status;
    };
    const Case cases[] = {
        {"quit", [](RunningQuillet& q) { q.Say("quit\n"); }, 0},
        {"SIGTERM", [](RunningQuillet& q) { q.Signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGKILL", [](RunningQuillet& q) { q.Signal(SIGKILL); }, 128 + SIGKILL},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        RunningQuillet quillet(app);
        const auto [script, child] = quillet.ScriptPids();
        c.end(quillet);
        EXPECT_EQ(quillet.Wait(), c.status);
        EXPECT_TRUE(EndsWithin(script, std::chrono::seconds(5))) << "the script";
        EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(5))) << "what the script started";
    }
}

// SIGTERM ends quillet, and its script with it, even while its UI thread is kept busy
// (drawing frame after frame here, which never yields to the loop).
TEST_F(ScriptRuntimeTest, SigtermEndsItWhileTheUIThreadIsBusy) {
    RunningQuillet quillet(app);
    const auto [script, child] = quillet.ScriptPids();
    quillet.Say("frame-time 100000\n");
    // Busy once it has drawn a while: a signal that came sooner would show nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    quillet.Signal(SIGTERM);
    ASSERT_TRUE(quillet.EndsWithin(std::chrono::seconds(5)));
    EXPECT_EQ(quillet.Wait(), 128 + SIGTERM);
    EXPECT_TRUE(EndsWithin(script, std::chrono::seconds(5))) << "the script";
    EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(5))) << "what the script started";
}

} // namespace
