#include "app/command_output.h"

#include "spawn_attributes.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace platform::app::detail {

using platform::detail::SpawnAttributes;

namespace {

constexpr size_t kLargestOutput = 64 * 1024;

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

// The program, started with standard output on `out`; 0 when it cannot start.
pid_t Spawn(std::vector<std::string> const& argv, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments;
    for (auto const& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    // In a group of its own, so that what it started ends with it when it is killed.
    const SpawnAttributes attributes;
    pid_t pid = 0;
    const int failed =
        posix_spawnp(&pid, arguments[0], &actions, attributes.get(), arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
}

} // namespace

std::optional<std::string> CommandOutput(std::vector<std::string> const& argv,
                                         std::chrono::milliseconds timeout) {
    if (argv.empty()) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Descriptor output{fds[0]};
    const pid_t pid = [&] {
        Descriptor written{fds[1]};
        return Spawn(argv, written.fd);
    }();
    if (pid == 0) {
        return std::nullopt;
    }
    // The program's end, awaited together with its output (a process descriptor: Linux
    // 5.3 on; without one, nothing is awaited and the program is killed).
    // (The library's own pidfd_open is declared without C linkage in glibc 2.36.)
    Descriptor ended{int(syscall(SYS_pidfd_open, pid, 0))};
    std::string text;
    bool complete = ended.fd >= 0;
    bool exited = false;
    while (complete && (output.fd >= 0 || !exited)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waits[] = {{output.fd, POLLIN, 0}, {exited ? -1 : ended.fd, POLLIN, 0}};
        const int ready = left.count() > 0 ? poll(waits, 2, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            complete = false;
            break;
        }
        exited = exited || (waits[1].revents & POLLIN) != 0;
        if (waits[0].revents != 0) {
            char buffer[4096];
            const ssize_t got = read(output.fd, buffer, sizeof buffer);
            if (got > 0) {
                text.append(buffer, size_t(got));
                complete = text.size() <= kLargestOutput;
            } else if (got == 0 || errno != EINTR) {
                close(std::exchange(output.fd, -1));
            }
        }
    }
    if (!complete) {
        kill(-pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace platform::app::detail
