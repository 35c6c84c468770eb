// script-supervisor PROGRAM [ARGUMENT...]: runs the script's process for quillet and sees
// that neither it nor anything it starts outlives quillet, however quillet ends (SIGKILL
// included), and that it holds no descriptor of quillet's but the bridge's (3 and 4) and the
// standard ones.
//
// It asks the kernel for SIGTERM when quillet dies, starts PROGRAM as the leader of a
// process group of its own, and waits. When PROGRAM ends, or SIGTERM comes (quillet died, or
// ends the script), it kills PROGRAM's whole group, so that whatever the script started goes
// too, and exits with PROGRAM's status (128 + the signal that ended it).
//
// It uses nothing but system calls: it is a few kilobytes, starts in well under a
// millisecond, and leaves quillet's start-up as it was.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int firstUnusedDescriptor = 5;

void CloseDescriptorsFrom(int first) {
    // Listed before any is closed: closing changes the listing.
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) {
        for (int fd = first; fd < 1024; ++fd) {
            close(fd);
        }
        return;
    }
    int open[4096];
    int count = 0;
    const int listing = dirfd(folder);
    while (dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (fd >= first && fd != listing && count < 4096) {
            open[count++] = fd;
        }
    }
    closedir(folder);
    for (int i = 0; i < count; ++i) {
        close(open[i]);
    }
}

int StatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        static const char usage[] = "usage: script-supervisor PROGRAM [ARGUMENT...]\n";
        (void)!write(2, usage, sizeof usage - 1);
        return 2;
    }
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGCHLD);
    sigaddset(&waited, SIGTERM);
    sigaddset(&waited, SIGINT);
    sigaddset(&waited, SIGHUP);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &waited, &before);
    // A parent that died before this line leaves this process to init: nobody to serve.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent || parent == 1) {
        return 1;
    }
    CloseDescriptorsFrom(firstUnusedDescriptor);

    const pid_t child = fork();
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execve(argv[1], argv + 1, environ);
        const char* reason = std::strerror(errno);
        (void)!write(2, "script-supervisor: cannot start ", 32);
        (void)!write(2, argv[1], std::strlen(argv[1]));
        (void)!write(2, ": ", 2);
        (void)!write(2, reason, std::strlen(reason));
        (void)!write(2, "\n", 1);
        _exit(127);
    }
    // Both sides set the group, so that it exists whichever runs first.
    setpgid(child, child);
    // The bridge's pipes are the child's; holding them here would hide the child's end.
    close(3);
    close(4);

    for (;;) {
        siginfo_t info{};
        if (sigwaitinfo(&waited, &info) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (info.si_signo != SIGCHLD) {
            // Ended from outside: the script and all it started.
            kill(-child, SIGKILL);
            continue;
        }
        // Looked at without reaping it, so that its number names its group until the
        // group is gone.
        siginfo_t ended{};
        if (waitid(P_PID, child, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == child) {
            break;
        }
    }
    // Whatever the script started goes with it.
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return StatusOf(status);
}
