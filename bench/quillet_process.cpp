/*
 * Runs whole child processes and talks to them over pipes, and prepares what they need on disk: a
 * runnable application folder and generated PDF documents. Process starts its child through
 * Launch, sends commands to its input and scans its output line by line; SecondsToRun builds on it
 * to time a program from start to exit. GeneratedManual uses SecondsToRun just to run its tools to
 * completion. Folder names carry this process's id, so concurrent runs keep apart. The memory
 * helpers read /proc, so they need the target process still present.
 */
#include "quillet_process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet_bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BinFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A copy of the application folder whose script is `bundle` (the benchmark's own unless
// said otherwise).
fs::path AppFolder(fs::path const& bundle) {
    static std::map<fs::path, fs::path> folders;
    if (auto found = folders.find(bundle); found != folders.end()) {
        return found->second;
    }
    // The right side of the assignment is evaluated first, so a copy that throws leaves no entry
    // in the map and the next call tries again.
    return folders[bundle] = [&] {
        auto folder = fs::temp_directory_path() /
                      ("quillet-bench-" + std::to_string(getpid()) + "-" + bundle.stem().string());
        fs::create_directories(folder);
        for (auto const& entry : fs::directory_iterator(BinFolder())) {
            const auto name = entry.path().filename().string();
            if (name == "quillet" || name == "script-supervisor" || name == "scriptHost.js" ||
                name.ends_with(".so") || name.ends_with(".dll") || name.ends_with(".xaml") ||
                name == "activation.manifest") {
                fs::copy(entry.path(), folder / name, fs::copy_options::overwrite_existing);
            }
        }
        fs::copy(BinFolder() / "Vellum", folder / "Vellum",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(bundle, folder / "index.windows.bundle",
                      fs::copy_options::overwrite_existing);
        // The bundle's images, which it finds beside itself.
        if (const auto assets = bundle.parent_path() / "assets"; fs::exists(assets)) {
            fs::copy(assets, folder / "assets",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        return folder;
    }();
}

pid_t Launch(std::vector<std::string> arguments, std::vector<std::string> const& environment,
             posix_spawn_file_actions_t const& actions) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** e = environ; *e; ++e) {
        variables.emplace_back(*e);
    }
    std::vector<char*> envp;
    // Pointers are taken once the vector is complete: growing it could move the strings and leave
    // earlier pointers dangling.
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    // The p variant searches PATH for a name without a slash, which is how "qpdf" is found.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    return pid;
}

fs::path GeneratedManual(int pages, int links, bool inObjectStreams) {
    static const auto folder = [] {
        auto folder =
            fs::temp_directory_path() / ("quillet-bench-documents-" + std::to_string(getpid()));
        fs::create_directories(folder);
        return folder;
    }();
    // For example, 52 pages and 0 links give "52-0-links.pdf", and "52-0-links-object-streams.pdf"
    // for the packed form.
    const auto name = std::to_string(pages) + "-" + std::to_string(links) + "-links";
    auto plain = folder / (name + ".pdf");
    if (!fs::exists(plain)) {
        SecondsToRun({(BinFolder() / "sample-pdf").string(), "--links", std::to_string(links),
                      plain.string(), std::to_string(pages)});
    }
    if (!inObjectStreams) {
        return plain;
    }
    auto packed = folder / (name + "-object-streams.pdf");
    if (!fs::exists(packed)) {
        SecondsToRun({"qpdf", "--object-streams=generate", plain.string(), packed.string()});
    }
    return packed;
}

Process::Process(std::vector<std::string> arguments, std::vector<std::string> const& environment) {
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 lack
    // the flag and survive as its standard streams.
    pipe2(in, O_CLOEXEC);
    pipe2(out, O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    pid_ = Launch(std::move(arguments), environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: while it held the write end of the output pipe, a
    // read there would never report end of file.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

Process::~Process() {
    // Closing comes before waiting, so a child that reads until end of input can finish instead of
    // blocking the wait.
    close(input_);
    close(output_);
    Wait();
}

void Process::Say(std::string const& text) {
    (void)!write(input_, text.data(), text.size());
}

// Lines read before the match are consumed, so a later call cannot find them. Whatever follows the
// match stays in pending_ for the next call, as does a line cut off by the end of a read.
std::string Process::WaitFor(std::regex const& pattern) {
    for (;;) {
        for (auto newline = pending_.find('\n'); newline != std::string::npos;
             newline = pending_.find('\n')) {
            const std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            std::smatch match;
            if (std::regex_search(line, match, pattern)) {
                return match.size() > 1 ? match[1].str() : line;
            }
        }
        char buffer[4096];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) {
            return {};
        }
        pending_.append(buffer, size_t(n));
    }
}

int Process::Wait() {
    if (pid_ > 0) {
        waitpid(pid_, nullptr, 0);
        // Forgetting the id makes a second call, such as the destructor's after an explicit Wait,
        // do nothing.
        pid_ = -1;
    }
    return 0;
}

double SecondsToRun(std::vector<std::string> arguments) {
    const auto start = Clock::now();
    Process process(std::move(arguments));
    process.WaitFor(std::regex("$^")); // to the end of its output
    process.Wait();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

uint64_t PeakResidentOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            // The label "VmHWM:" is 6 characters; stoull skips the blanks and stops at the unit,
            // so "VmHWM:  2000 kB" gives 2000 * 1024 = 2048000 bytes.
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

// Its children, theirs, and so on: the script's supervisor and the Node it starts.
std::vector<pid_t> DescendantsOf(pid_t pid) {
    std::vector<pid_t> descendants;
    // The kernel lists children under the thread that created them, so each thread's list is read.
    for (auto const& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t child; list >> child;) {
            descendants.push_back(child);
            for (pid_t further : DescendantsOf(child)) {
                descendants.push_back(further);
            }
        }
    }
    return descendants;
}

} // namespace quillet_bench
