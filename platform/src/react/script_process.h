#pragma once
// The script's process: Node running the bundle, with the bridge on two pipes of its
// own (it reads fd 3 and writes fd 4) and its console forwarded to the host's standard
// error, each line prefixed. Lines the script writes on fd 4 are handed to `onLine` on
// the process's reader thread, in order; when fd 4 closes (the script ended), `onEnd`
// gets the exit status there too, after the script's console output has been
// forwarded.
//
// The process ends with the object: closing fd 3 tells the script to stop; one that
// does not within two seconds is killed. A host that dies closes fd 3 all the same, so
// no script outlives it.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform::react::detail {

class ScriptProcess {
public:
    using LineHandler = std::function<void(std::string line)>;
    // The exit status, or 128 + the signal that ended the process.
    using EndHandler = std::function<void(int status)>;

    // Starts `node [--inspect] bundle`. Fails with ERROR_FILE_NOT_FOUND when no "node"
    // program is on the PATH, and with the system's error when the process cannot start.
    ScriptProcess(std::filesystem::path const& bundle, bool inspector, LineHandler onLine,
                  EndHandler onEnd);
    ScriptProcess(ScriptProcess const&) = delete;
    ScriptProcess& operator=(ScriptProcess const&) = delete;
    ~ScriptProcess();

    // Writes one line (a newline is added) to the script's fd 3. False when the script
    // has gone.
    bool WriteLine(std::string_view line);

private:
    void ReadMessages(int fd);
    static void ForwardConsole(int fd);

    pid_t pid_ = -1;
    int toScript_ = -1;
    std::mutex writeMutex_;
    std::thread reader_;
    std::vector<std::thread> console_;
    LineHandler onLine_;
    EndHandler onEnd_;
    std::mutex endMutex_;
    bool ended_ = false;
};

} // namespace platform::react::detail
