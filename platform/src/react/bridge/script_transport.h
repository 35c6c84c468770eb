#pragma once
// How the bridge and the script reach each other: lines of text each way. The bridge
// talks to a transport through this interface, so that tests can play the script without
// Node.
//
// What the script writes arrives at the receiver, line by line, on a thread of the
// transport's, in order; its end is reported once, after its last line.

#include <functional>
#include <string>

namespace platform::react::detail {

struct ScriptReceiver {
    std::function<void(std::string line)> line;
    // The script's exit status, or 128 + the signal that ended it.
    std::function<void(int status)> end;
};

class ScriptTransport {
public:
    // May a line be dropped while the script is not reading? Only what the script can
    // live without may be: an event of a view, of which a newer one follows.
    enum class Delivery { Always, Droppable };

    virtual ~ScriptTransport() = default;

    // Queues one line (without its newline) for the script and returns at once: a script
    // that stops reading never blocks the caller. While the lines waiting for the script
    // pass a bound, droppable lines are dropped and counted.
    virtual void Send(std::string line, Delivery delivery = Delivery::Always) = 0;

    // The script is to end: it is asked to, and what it prints on its way out reaches
    // standard error before this returns, unless it stops making progress.
    virtual void Stop() = 0;
    // The script ends now, with whatever it started, busy or not (to run it again).
    virtual void Kill() = 0;
};

} // namespace platform::react::detail
