#pragma once
// The real quillet program with a window on a private X display (Xvfb): started from a
// copy of the application folder with its output in a log, driven through the display,
// looked at through screenshots of its window. Tests skip when the display's tools are
// missing.

#include "AppFolder.h"
#include "RunProgram.h"
#include "XDisplay.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace host_test {

inline constexpr auto patience = std::chrono::seconds(30);

// What the application's own script shows headless in a window of the display's size on
// the same document: where its controls lie ("find" lines of the automation script) and
// a screenshot, which the real window must match pixel for pixel.
struct Reference {
    std::map<std::string, std::array<int, 4>> found;
    Picture picture;
};

inline Reference HeadlessReference(AppFolder const& app, std::vector<std::string> const& launch,
                                   std::string const& script) {
    const auto png = app.Path() / "reference.png";
    std::vector<std::string> arguments{"--headless", "--automation", "-", "--"};
    arguments.insert(arguments.end(), launch.begin(), launch.end());
    const auto run = RunProgram(app.Program(), arguments,
                                "size " + std::to_string(XDisplay::width) + " " +
                                    std::to_string(XDisplay::height) + "\n" + script +
                                    "wait-idle\nscreenshot " + png.string() + "\n");
    if (run.status != 0) {
        throw std::runtime_error("the headless reference failed: " + run.err);
    }
    Reference reference;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // "found NAME at X Y W H"
        const auto at = line.rfind(" at ");
        if (line.starts_with("found ") && at != std::string::npos) {
            std::array<int, 4> box{};
            std::istringstream(line.substr(at + 4)) >> box[0] >> box[1] >> box[2] >> box[3];
            reference.found[line.substr(6, at - 6)] = box;
        }
    }
    reference.picture = ReadPicture(png);
    return reference;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = XDisplay::MissingTools(); !missing.empty()) {
            GTEST_SKIP() << "not installed: " << missing;
        }
        display.emplace();
    }

    void TearDown() override {
        if (quillet > 0) {
            kill(quillet, SIGKILL);
            waitpid(quillet, nullptr, 0);
        }
        std::filesystem::remove(log);
    }

    // Starts the copy's quillet with `arguments` and `variables` added to the environment,
    // and waits for its window.
    void Start(std::vector<std::string> arguments, std::vector<std::string> variables) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // SDL 2.26 leaves allocations of the D-Bus library it talks to (screensaver,
        // input methods) to the end of the process, out of the platform's reach; under
        // the address sanitizer, leaks of this child are not checked. The headless
        // quillet tests check the platform's own.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        variables.push_back(display->Variable());
        variables.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                            ":detect_leaks=0");
        for (char** e = environ; *e; ++e) {
            variables.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (auto& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        std::string program = app.Program();
        std::vector<char*> argv{program.data()};
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ASSERT_EQ(
            posix_spawn(&quillet, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        logSeen = 0;
        window = display->WaitForWindow("Quillet");
        ASSERT_FALSE(window.empty()) << "no window titled Quillet\n" << Log();
    }

    // Waits until the log holds `text` past what earlier waits found; false after `wait`.
    bool WaitForLog(std::string const& text, std::chrono::milliseconds wait = patience) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        do {
            if (const auto at = Log().find(text, logSeen); at != std::string::npos) {
                logSeen = at + text.size();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    std::string Log() const {
        std::ifstream file(log);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Screenshots until one fulfils `wanted`; the last one taken.
    Picture WaitForPicture(std::function<bool(Picture const&)> const& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        Picture picture = display->Screenshot(window);
        while (!wanted(picture) && std::chrono::steady_clock::now() < deadline) {
            picture = display->Screenshot(window);
        }
        return picture;
    }

    // Screenshots, after `picture`, until two in a row agree: what the last input started
    // (renders of the pages it brought into view) has finished. `picture` becomes the
    // last one taken; false when none agreed in time.
    bool Settled(Picture& picture) {
        bool same = false;
        WaitForPicture([&](Picture const& p) {
            same = p == picture;
            picture = p;
            return same;
        });
        return same;
    }

    // Waits for quillet to end; its exit status, or -1 when it is still running.
    int WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(quillet, &status, WNOHANG) == quillet) {
                quillet = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // Clicks the window at (x, y).
    void ClickAt(int x, int y) {
        display->Xdotool(
            {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    }

    // Clicks the middle of a control the reference found.
    void Click(Reference const& reference, std::string const& name) {
        const auto found = reference.found.find(name);
        ASSERT_NE(found, reference.found.end()) << name << " not found in the reference";
        auto const& [x, y, width, height] = found->second;
        display->Xdotool({"mousemove", "--window", window, std::to_string(x + width / 2),
                          std::to_string(y + height / 2), "click", "1"});
    }

    std::optional<XDisplay> display;
    AppFolder app;
    std::string log = "/tmp/quillet-window-" + std::to_string(getpid()) + ".log";
    pid_t quillet = -1;
    std::string window;
    size_t logSeen = 0;
};

} // namespace host_test
