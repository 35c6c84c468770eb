#include "node_transport.h"

#include "platform/app/package.h"
#include "platform/hresult.h"
#include "platform/hstring.h"
#include "platform/log.h"
#include "spawn_attributes.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::react::detail {

namespace {

using Clock = std::chrono::steady_clock;

// How long a script that is asked to end may go without ending or printing anything.
constexpr auto kQuietLimit = std::chrono::seconds(2);

int64_t Now() {
    return Clock::now().time_since_epoch().count();
}

std::filesystem::path FindNode() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const auto folder = rest.substr(0, colon);
        rest = colon == rest.npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) {
            continue;
        }
        auto candidate = std::filesystem::path(folder) / "node";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

struct Pipe {
    int read = -1;
    int write = -1;
};

// The bridge's pipes are widened as far as an unprivileged process may: a message holding
// a file's worth of text then crosses in a few turns of each side instead of hundreds.
// Where the system refuses, the pipe keeps its default size.
constexpr int kBridgePipeBytes = 1 << 20;

Pipe MakePipe(bool bridge = false) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw hresult_error(make_hresult(0x80070000u | uint32_t(errno)));
    }
    if (bridge) {
        ::fcntl(fds[1], F_SETPIPE_SZ, kBridgePipeBytes);
    }
    return {fds[0], fds[1]};
}

} // namespace

std::filesystem::path RequireInPackage(char const* name) {
    auto file = app::PackageFolder() / name;
    if (::access(file.c_str(), R_OK) != 0) {
        throw hresult_error(hr::file_not_found,
                            to_hstring("The application folder lacks " + file.string() +
                                       ", which runs the script."));
    }
    return file;
}

namespace {

// Hands each whole line read from `fd` to `onLine` until the input ends, and returns what
// follows the last newline. Each byte is looked at once, however long the line.
template <class OnLines>
std::string ReadLinesFrom(int fd, OnLines const& onLines) {
    std::string pending;
    size_t scanned = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return pending;
        }
        pending.append(buffer.data(), size_t(n));
        size_t start = 0;
        std::vector<std::string_view> lines;
        for (auto newline = pending.find('\n', scanned); newline != pending.npos;
             newline = pending.find('\n', start)) {
            lines.emplace_back(std::string_view(pending).substr(start, newline - start));
            start = newline + 1;
        }
        if (!lines.empty()) {
            onLines(lines);
        }
        pending.erase(0, start);
        scanned = pending.size();
    }
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

NodeTransport::NodeTransport(std::vector<std::string> const& nodeArguments, ScriptReceiver receiver)
    : receiver_(std::move(receiver)) {
    const auto node = FindNode();
    if (node.empty()) {
        throw hresult_error(hr::file_not_found,
                            u"Node.js runs the script, and no 'node' program is on the PATH.");
    }
    const auto supervisor = RequireInPackage("script-supervisor");
    // A script that has gone must not take quillet with it when quillet writes to it.
    std::signal(SIGPIPE, SIG_IGN);

    const Pipe toScript = MakePipe(true);
    const Pipe fromScript = MakePipe(true);
    const Pipe out = MakePipe();
    const Pipe err = MakePipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    posix_spawn_file_actions_adddup2(&actions, toScript.read, 3);
    posix_spawn_file_actions_adddup2(&actions, fromScript.write, 4);

    // A terminal's Ctrl+C reaches quillet, which then ends the script.
    const platform::detail::SpawnAttributes attributes;

    std::vector<std::string> arguments{supervisor.string(), node.string()};
    arguments.insert(arguments.end(), nodeArguments.begin(), nodeArguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The bundle says itself whether it is a development one; a NODE_ENV of the shell's
    // would make React disagree with it. Node reads and parses the whole certificate file
    // NODE_EXTRA_CA_CERTS names before it runs anything (30 ms for a system's bundle),
    // for connections the script never makes itself: its requests go through native.
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with("NODE_ENV=") && !entry.starts_with("NODE_EXTRA_CA_CERTS=")) {
            envp.push_back(*variable);
        }
    }
    envp.push_back(nullptr);

    const int spawned = ::posix_spawn(&supervisor_, supervisor.c_str(), &actions, attributes.get(),
                                      argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : {toScript.read, fromScript.write, out.write, err.write}) {
        ::close(fd);
    }
    if (spawned != 0) {
        for (int fd : {toScript.write, fromScript.read, out.read, err.read}) {
            ::close(fd);
        }
        throw hresult_error(make_hresult(0x80070000u | uint32_t(spawned)),
                            u"The script process could not start: " +
                                to_hstring(std::strerror(spawned)));
    }
    lastConsoleOutput_ = Now();
    console_.emplace_back(&NodeTransport::ForwardConsole, this, out.read);
    console_.emplace_back(&NodeTransport::ForwardConsole, this, err.read);
    writer_ = std::thread(&NodeTransport::WriteLines, this, toScript.write);
    reader_ = std::thread(&NodeTransport::ReadLines, this, fromScript.read);
}

NodeTransport::~NodeTransport() {
    Stop();
    writer_.join();
    reader_.join();
}

void NodeTransport::Send(std::string line, Delivery delivery) {
    {
        std::lock_guard lock(outMutex_);
        if (closing_) {
            return;
        }
        if (delivery == Delivery::Droppable && outBytes_ > kPendingBound) {
            ++dropped_;
            return;
        }
        outBytes_ += line.size() + 1;
        line.push_back('\n');
        out_.push_back(std::move(line));
    }
    outReady_.notify_one();
}

void NodeTransport::WriteLines(int fd) {
    for (;;) {
        std::string line;
        {
            std::unique_lock lock(outMutex_);
            outReady_.wait(lock, [&] { return closing_ || !out_.empty(); });
            if (closing_) {
                break;
            }
            line = std::move(out_.front());
            out_.pop_front();
        }
        size_t written = 0;
        while (written < line.size()) {
            const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // The script has gone; its end is the reader's to report.
                std::lock_guard lock(outMutex_);
                closing_ = true;
                out_.clear();
                break;
            }
            written += size_t(n);
        }
        std::lock_guard lock(outMutex_);
        outBytes_ -= std::min(outBytes_, line.size());
        if (dropped_ > 0 && outBytes_ < kPendingBound / 2) {
            log::Warn("react: the script fell behind; " + std::to_string(dropped_) +
                      " event(s) of views were dropped");
            dropped_ = 0;
        }
    }
    // The end of fd 3 tells the script to end.
    ::close(fd);
}

void NodeTransport::ReadLines(int fd) {
    // A message cut off by the script's end is no message: only whole lines count.
    ReadLinesFrom(fd, [this](std::vector<std::string_view> const& lines) {
        for (auto line : lines) {
            receiver_.line(std::string(line));
        }
    });
    ::close(fd);
    const int status = WaitFor(supervisor_);
    // What the script said on its way out comes before the account of its end.
    for (auto& thread : console_) {
        thread.join();
    }
    {
        std::lock_guard lock(endMutex_);
        ended_ = true;
    }
    endChanged_.notify_all();
    {
        std::lock_guard lock(outMutex_);
        closing_ = true;
        out_.clear();
    }
    outReady_.notify_one();
    receiver_.end(status);
}

void NodeTransport::ForwardConsole(int fd) {
    auto emit = [this](std::vector<std::string_view> const& lines) {
        std::string text;
        for (auto line : lines) {
            text.append("script: ").append(line).push_back('\n');
        }
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
        lastConsoleOutput_ = Now();
    };
    // The console's last words count even without a newline.
    if (const std::string rest = ReadLinesFrom(fd, emit); !rest.empty()) {
        emit({rest});
    }
    ::close(fd);
}

void NodeTransport::Kill() {
    // The supervisor ends the script and all it started; it answers nothing else.
    ::kill(supervisor_, SIGTERM);
    Stop();
}

void NodeTransport::Stop() {
    {
        std::lock_guard lock(outMutex_);
        if (stopped_) {
            return;
        }
        stopped_ = true;
        closing_ = true;
        out_.clear();
    }
    outReady_.notify_one();
    const int64_t asked = Now();
    bool terminated = false;
    std::unique_lock lock(endMutex_);
    while (!ended_) {
        endChanged_.wait_for(lock, std::chrono::milliseconds(50));
        const auto quiet = Clock::duration(Now() - std::max(asked, lastConsoleOutput_.load()));
        if (ended_ || quiet < kQuietLimit) {
            continue;
        }
        // The supervisor ends the script and all it started; it answers nothing else.
        ::kill(supervisor_, terminated ? SIGKILL : SIGTERM);
        if (terminated) {
            break;
        }
        terminated = true;
        lastConsoleOutput_ = Now();
    }
}

} // namespace platform::react::detail
