/*
 * Starts a program with both outputs piped back, then waits in one poll loop on four descriptors:
 * the two pipes, a pidfd that turns readable when the program exits, and an eventfd that the
 * cancellation writes to. The loop ends at the exit, the cancellation or the deadline, and in the
 * last two cases the process group is killed. Once the program has started, each return comes
 * after it has been reaped, so no zombie stays behind.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace Quillet {

namespace {

constexpr size_t kKeptBytes = 64 * 1024;

// Owns one descriptor, or none at -1. Move assignment swaps, so assigning an empty one closes the
// old descriptor as soon as the temporary dies.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

// Only the parent's end is non-blocking: the program writes as it always does.
bool MakePipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    pipe.read = Descriptor(fds[0]);
    pipe.write = Descriptor(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return true;
}

// Reads what the pipe holds now; false once it has ended.
bool Drain(int fd, std::string& kept) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            // With 65,000 bytes kept, a read of 4,096 adds 536 and later ones add nothing. The
            // surplus is still read, since a program facing a full pipe would block.
            kept.append(buffer, std::min(size_t(got), kKeptBytes - kept.size()));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // EAGAIN means empty but still open. The end of the pipe and other errors give false.
        return got < 0 && errno == EAGAIN;
    }
}

pid_t Spawn(std::vector<std::string> const& arguments, int out, int err, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // Must follow the dup2 actions, which need their sources open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // Group 0 means a new group numbered as the child's own pid, which is what lets kill(-pid)
    // reach it and its descendants in that group.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    for (auto const& argument : arguments) {
        // The pointers borrow from `arguments`, which must hold at least the program's name.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

ChildRun RunChild(std::vector<std::string> const& argv, std::chrono::milliseconds limit,
                  platform::CancellationToken const& cancel) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    ChildRun run;
    Pipe out, err;
    Descriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!MakePipe(out) || !MakePipe(err) || !wake) {
        run.status = errno;
        return run;
    }
    const pid_t pid = Spawn(argv, out.write.get(), err.write.get(), run.status);
    // While the parent held a write end, its pipe would never report its end.
    out.write = Descriptor();
    err.write = Descriptor();
    if (pid < 0) {
        return run;
    }
    // glibc 2.36 declares pidfd_open for C only.
    const Descriptor exited(int(::syscall(SYS_pidfd_open, pid, 0)));
    if (!exited) {
        run.status = errno;
        ::kill(-pid, SIGKILL);
        Reap(pid);
        return run;
    }
    const auto cancelled = cancel.Subscribe([fd = wake.get()] {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
    });

    pollfd fds[] = {{out.read.get(), POLLIN, 0},
                    {err.read.get(), POLLIN, 0},
                    {exited.get(), POLLIN, 0},
                    {wake.get(), POLLIN, 0}};
    run.end = ChildRun::End::Exited;
    for (;;) {
        // Rounded up: with 0.3 ms left it waits 1 ms, where rounding down would time out early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            run.end = ChildRun::End::TimedOut;
            break;
        }
        // A failed or interrupted wait only starts the next round.
        ::poll(fds, 4, int(left.count()));
        // The pipes are drained before the exit is acted on, so output that arrives in the same
        // round as the exit is kept.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && !Drain(fds[i].fd, i == 0 ? run.out : run.err)) {
                // poll ignores a negative descriptor; an ended pipe would otherwise wake each
                // round at once.
                fds[i].fd = -1;
            }
        }
        if (fds[3].revents & POLLIN) {
            run.end = ChildRun::End::Cancelled;
            break;
        }
        // The exit ends the loop, not the pipes' end, so a descendant still holding the pipes does
        // not delay the return.
        if (fds[2].revents & POLLIN) {
            break;
        }
    }
    if (run.end != ChildRun::End::Exited) {
        ::kill(-pid, SIGKILL);
    }
    run.status = Reap(pid);
    return run;
}

} // namespace Quillet
