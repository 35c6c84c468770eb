#pragma once
// The script's process: Node, with the arguments it is given (the platform's script host,
// scriptHost.js in the application folder, and the bundle), under script-supervisor, which
// ends the process and everything it starts with quillet, however quillet ends. The bridge is two
// pipes of the script's own: it reads fd 3 and writes fd 4. Its console, fds 1 and 2, reaches
// quillet's standard error line by line, each line prefixed "script: ".
//
// Lines for the script are written by a thread of the transport's, so that a script that
// stops reading blocks nobody; while more than kPendingBound bytes wait, droppable lines
// are dropped, and how many is logged once the script reads again. Lines from the script
// are read in linear time whatever their length.
//
// Stopping (or destroying the transport) closes the script's fd 3, which ends it, and waits
// for its end while its console still has output to forward; a script that neither ends nor
// prints for two seconds is killed with everything it started.

#include "script_transport.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform::react::detail {

// A file of the application folder the script's process needs; fails with
// ERROR_FILE_NOT_FOUND, saying which, when the folder lacks it.
std::filesystem::path RequireInPackage(char const* name);

class NodeTransport final : public ScriptTransport {
public:
    static constexpr size_t kPendingBound = 16 << 20;

    // Starts `node arguments...`. Fails with ERROR_FILE_NOT_FOUND when there is no "node"
    // on the PATH or the application folder lacks the supervisor, and with the system's
    // error when the process cannot start.
    NodeTransport(std::vector<std::string> const& arguments, ScriptReceiver receiver);
    NodeTransport(NodeTransport const&) = delete;
    NodeTransport& operator=(NodeTransport const&) = delete;
    ~NodeTransport() override;

    void Send(std::string line, Delivery delivery) override;
    void Stop() override;
    void Kill() override;

private:
    void WriteLines(int fd);
    void ReadLines(int fd);
    void ForwardConsole(int fd);

    ScriptReceiver receiver_;
    pid_t supervisor_ = -1;

    std::mutex outMutex_;
    std::condition_variable outReady_;
    std::deque<std::string> out_;
    size_t outBytes_ = 0;
    size_t dropped_ = 0;
    bool closing_ = false;
    std::thread writer_;

    std::thread reader_;
    std::vector<std::thread> console_;
    // When the console last forwarded a line: a script still printing is still ending.
    std::atomic<int64_t> lastConsoleOutput_{0};
    std::mutex endMutex_;
    std::condition_variable endChanged_;
    bool ended_ = false;
    bool stopped_ = false;
};

} // namespace platform::react::detail
