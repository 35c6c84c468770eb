/*
 * Runs a script under Node.js as a child process and exchanges newline-terminated messages with it
 * over two pipes, which the child sees as descriptors 3 and 4. The child's standard output and
 * error have pipes and threads of their own, which copy them to the host's standard error. A
 * reader thread passes each message line to the line handler, reaps the child at the end of its
 * input, waits for the console threads and then calls the end handler. Destruction closes the pipe
 * to the script, gives it about two seconds to leave, and joins the reader.
 */
#include "script_process.h"

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::react::detail {

namespace {

// Returns the first executable match in PATH order, or an empty path. For "/a::/usr/bin" it tries
// /a/node, skips the empty entry, which does not count as the current folder here, and then tries
// /usr/bin/node.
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

Pipe MakePipe() {
    int fds[2];
    // Close-on-exec keeps the host's ends out of the child; the copies dup2 makes for it do not
    // carry the flag. If the child inherited the write end of its own input, it would never see
    // that input close.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        // The errno goes into the low bits of the result: EMFILE, 24 on Linux, gives 0x80070018.
        throw hresult_error(make_hresult(0x80070000u | uint32_t(errno)));
    }
    return {fds[0], fds[1]};
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Gives the exit code, or 128 plus the signal number for a child that was killed, so SIGKILL gives
// 137. A failed wait counts as status 1, not as a normal end.
int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Hands each whole line read from `fd` to `onLine` until the end of the input; what
// follows the last newline is returned.
std::string ReadLines(int fd, std::function<void(std::string_view)> const& onLine) {
    std::string pending;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read error is treated like the end of the input; both hand back the unfinished rest.
        if (n <= 0) {
            return pending;
        }
        pending.append(buffer, static_cast<size_t>(n));
        // One read may hold several lines or part of one. "ab\ncd\nef" gives "ab" and "cd", leaves
        // start at 6 and keeps "ef" for the next read. The handled part is erased once, after the
        // loop, and the views given to onLine are good only during the call.
        size_t start = 0;
        for (auto newline = pending.find('\n'); newline != pending.npos;
             newline = pending.find('\n', start)) {
            onLine(std::string_view(pending).substr(start, newline - start));
            start = newline + 1;
        }
        pending.erase(0, start);
    }
}

} // namespace

ScriptProcess::ScriptProcess(std::filesystem::path const& bundle, bool inspector,
                             LineHandler onLine, EndHandler onEnd)
    : onLine_(std::move(onLine)), onEnd_(std::move(onEnd)) {
    const auto node = FindNode();
    if (node.empty()) {
        throw hresult_error(hr::file_not_found,
                            u"Node.js runs the script, and no 'node' program is on the PATH.");
    }
    // A script that has gone must not take the host with it when the host writes to it.
    std::signal(SIGPIPE, SIG_IGN);

    Pipe toScript = MakePipe();
    Pipe fromScript = MakePipe();
    Pipe out = MakePipe();
    Pipe err = MakePipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The script reads nothing from the host's own standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    posix_spawn_file_actions_adddup2(&actions, toScript.read, 3);
    posix_spawn_file_actions_adddup2(&actions, fromScript.write, 4);

    // The host blocks SIGINT and SIGTERM for its own waiting thread; the script gets
    // the defaults back, and a group of its own, so that a terminal's Ctrl+C reaches
    // the host, which then ends the script.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    // An ignored signal stays ignored across exec, so without this the script would inherit the
    // SIG_IGN set above.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The mask, the default signals and the group set above take effect only with their flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> arguments{node.string()};
    if (inspector) {
        // Node.js takes its own options before the script's path; after it they would go to the
        // script.
        arguments.emplace_back("--inspect");
    }
    arguments.push_back(bundle.string());
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must not change from here until the
    // spawn.
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // posix_spawn returns the error number instead of setting errno, hence the use of `spawned`
    // below.
    const int spawned =
        ::posix_spawn(&pid_, node.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The host then closes its copies of the child's ends. While it held the write ends open, its
    // reading threads would not see the end of the script's output.
    posix_spawnattr_destroy(&attributes);
    ::close(toScript.read);
    ::close(fromScript.write);
    ::close(out.write);
    ::close(err.write);
    if (spawned != 0) {
        ::close(toScript.write);
        ::close(fromScript.read);
        ::close(out.read);
        ::close(err.read);
        throw hresult_error(make_hresult(0x80070000u | uint32_t(spawned)),
                            u"The script process could not start: " +
                                to_hstring(std::strerror(spawned)));
    }
    toScript_ = toScript.write;
    // The console threads are started before the reader, because the reader walks console_ to join
    // them.
    console_.emplace_back(&ForwardConsole, out.read);
    console_.emplace_back(&ForwardConsole, err.read);
    reader_ = std::thread(&ScriptProcess::ReadMessages, this, fromScript.read);
}

ScriptProcess::~ScriptProcess() {
    {
        std::lock_guard lock(writeMutex_);
        CloseIfOpen(toScript_);
    }
    // The script ends on its own once fd 3 closes; one that does not is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        {
            std::lock_guard lock(endMutex_);
            if (ended_) {
                break;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The reader has joined the console threads and called the end handler before it finishes, so
    // no handler runs after this. The destructor therefore must not run on the reader thread
    // itself.
    reader_.join();
}

// The lock keeps lines from different threads whole and in order. `line` must hold no newline of
// its own, or the script would see two messages.
bool ScriptProcess::WriteLine(std::string_view line) {
    std::lock_guard lock(writeMutex_);
    if (toScript_ < 0) {
        return false;
    }
    std::string text(line);
    text.push_back('\n');
    size_t written = 0;
    // A pipe may take only part of a long line, so the loop goes on from where the last write
    // stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(toScript_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // After a failed write the descriptor is closed for good, and later calls return false
            // at once.
            CloseIfOpen(toScript_);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void ScriptProcess::ReadMessages(int fd) {
    // A message cut off by the script's end is no message: only whole lines count.
    ReadLines(fd, [this](std::string_view line) { onLine_(std::string(line)); });
    ::close(fd);
    // Reached when the script's end of the message pipe has closed. The child is waited for here
    // and nowhere else, so its status is collected once.
    const int status = WaitFor(pid_);
    // What the script said on its way out comes before the host's account of its end.
    for (auto& thread : console_) {
        thread.join();
    }
    {
        std::lock_guard lock(endMutex_);
        ended_ = true;
    }
    onEnd_(status);
}

void ScriptProcess::ForwardConsole(int fd) {
    auto emit = [](std::string_view line) {
        // Prefix, text and newline go out in one fwrite, so lines from the two console threads do
        // not mix.
        std::string text = "script: ";
        text.append(line).push_back('\n');
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    };
    // The console's last words count even without a newline.
    if (const std::string rest = ReadLines(fd, emit); !rest.empty()) {
        emit(rest);
    }
    ::close(fd);
}

} // namespace platform::react::detail
