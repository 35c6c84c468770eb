/*
 * Starts a child process with its three standard streams on pipes, feeds its input and collects
 * both outputs until they close, then reaps it and reports how it ended. A plain run is a stepped
 * run without steps, so both share one path. With steps, the output gathered so far decides when
 * the next action and input are due, and the input pipe is closed after the last one.
 */
#include "RunProgram.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host_test {

namespace {

// A program that ends before it reads its input (one that cannot even start) would end
// the test with SIGPIPE: the signal is held back for the write, and a pending one taken.
void WriteIgnoringAnEndedReader(int fd, std::string const& input) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t before;
    // The mask is per thread, which suffices: a SIGPIPE caused by write goes to the writing
    // thread.
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const bool ended = write(fd, input.data(), input.size()) < 0 && errno == EPIPE;
    if (ended) {
        const timespec none{0, 0};
        // Takes the pending signal without waiting; left pending, it would strike as soon as the
        // old mask is restored.
        sigtimedwait(&pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec leaves the child only the copies made by dup2. If it inherited the write
        // end of its own input, it would never see that input end.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        read = fds[0];
        write = fds[1];
    }
};

} // namespace

ProgramRun RunProgram(std::string const& program, std::vector<std::string> const& arguments,
                      std::string const& input, std::vector<std::string> const& environment,
                      std::string const& workingDirectory) {
    return RunProgramInSteps(program, arguments, input, {}, environment, workingDirectory);
}

ProgramRun RunProgramInSteps(std::string const& program, std::vector<std::string> const& arguments,
                             std::string const& input, std::vector<ProgramStep> steps,
                             std::vector<std::string> const& environment,
                             std::string const& workingDirectory) {
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto const& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The caller's variables come first, so a lookup that takes the first match, as glibc's getenv
    // does, prefers them to inherited ones.
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e; ++e) {
        variables.emplace_back(*e);
    }
    // Filled only once `variables` is complete, since its growth could move the strings these
    // pointers refer to.
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while this process held a write end, reading the
    // outputs would never reach their end.
    close(in.read);
    close(out.write);
    close(err.write);
    if (spawned != 0) {
        close(in.write);
        close(out.read);
        close(err.read);
        throw std::runtime_error("cannot start " + program);
    }
    if (!input.empty()) {
        WriteIgnoringAnEndedReader(in.write, input);
    }
    size_t step = 0;
    if (steps.empty()) {
        close(in.write);
    }

    ProgramRun run;
    // Both outputs are polled together, so the program cannot stall on one full pipe while the
    // other is read.
    pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(got));
            }
        }
        // Searches the whole output, so a text split over two reads is found, and one read can
        // release several steps.
        while (step < steps.size() && run.out.find(steps[step].after) != std::string::npos) {
            if (steps[step].action) {
                steps[step].action();
            }
            if (!steps[step].input.empty()) {
                WriteIgnoringAnEndedReader(in.write, steps[step].input);
            }
            if (++step == steps.size()) {
                close(in.write);
            }
        }
    }
    // The outputs ended before the steps did; the input is closed before waiting, so a program
    // still reading it sees its end.
    if (step < steps.size()) {
        close(in.write);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 3 gives 3; an end by SIGKILL (9) gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace host_test
