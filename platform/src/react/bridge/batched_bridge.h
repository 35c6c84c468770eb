#pragma once
// The native end of React Native's batched bridge, for one run of the script. It starts
// the script through its transport with the module configuration, runs the calls the
// script queues on the UI thread, in order and in bounded turns (so that a flood never keeps
// the UI thread from input and frames), answers synchronous calls before anything after
// them, and sends the script native's calls and callback results.
//
// Every call into the script (a function of a JavaScript module, a callback) is answered by
// the script with the calls it queued meanwhile ("done"), in order: the bridge applies those
// calls and then runs the completion the caller gave, so that whoever waits for an event to
// be handled finds the handler's effects applied. While answers are outstanding the bridge
// is busy.
//
// A failure of the script (an error it did not catch, a malformed message, a call that
// names nothing, its process ending) goes to the failure handler; after one that ends the
// script, nothing more is applied.

#include "bridge_message.h"
#include "platform/dispatcher.h"
#include "script_transport.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::react::detail {

class NativeModuleRegistry;

class BatchedBridge {
public:
    struct Events {
        // An error the script did not catch (it goes on), or a failure that ends it.
        std::function<void(ScriptFailure const& failure, bool scriptEnds)> failed;
        // The script's process ended by itself (exit status, or 128 + its signal).
        std::function<void(int status)> ended;
        // The first call of a message from the script is about to be applied: its calls
        // may be spread over several turns of the UI thread.
        std::function<void()> applying;
        // Every call of one message from the script has been applied.
        std::function<void()> applied;
    };
    using TransportFactory =
        std::function<std::unique_ptr<ScriptTransport>(ScriptReceiver receiver)>;

    // Starts the script with the configuration of `modules`, whose initializers have run.
    // Fails as the transport fails to start.
    BatchedBridge(NativeModuleRegistry& modules, TransportFactory const& transport, Events events);
    BatchedBridge(BatchedBridge const&) = delete;
    BatchedBridge& operator=(BatchedBridge const&) = delete;
    ~BatchedBridge();

    // Calls `module.method(...arguments)` in the script. `done`, if any, runs once the script
    // has handled the call and what it asked of native meanwhile has been applied. A
    // droppable call may be dropped while the script lags far behind.
    void CallFunction(std::string_view module, std::string_view method, JSValueArray arguments,
                      ScriptTransport::Delivery delivery = ScriptTransport::Delivery::Always,
                      std::function<void()> done = {});
    // Calls the script's callback numbered `callback`.
    void InvokeCallback(int64_t callback, JSValueArray arguments);

    // Calls into the script not yet answered, or calls from it not yet applied.
    bool Busy() const;
    // Whether a message of the script's is applied in part: what its calls make is not
    // all there yet (a turn of the UI thread ran out before its end).
    bool MidMessage() const { return current_.has_value(); }
    // Whether a failure has stopped the bridge.
    bool Stopped() const { return stopped_; }

    // The script is to end now: what it prints on its way out is forwarded first.
    void StopScript();
    // The script ends at once, however busy (to run it again).
    void KillScript();

private:
    // What the transport's thread hands the UI thread.
    struct Inbox {
        mutable std::mutex mutex;
        std::deque<std::string> lines;
        bool drainPosted = false;
        bool ended = false;
        int endStatus = 0;
    };

    void Receive(std::string line);
    void Ended(int status);
    void PostDrain();
    void Drain();
    // What is left of a turn of the UI thread: calls to apply, and time.
    struct Budget {
        size_t calls;
        std::chrono::steady_clock::time_point until;
    };
    // Applies the message in hand until done or the turn's budget is spent; false when the
    // budget ran out first.
    bool Apply(Budget& budget);
    void Fail(ScriptFailure failure, bool scriptEnds);

    NativeModuleRegistry& modules_;
    Events events_;
    Dispatcher& dispatcher_;
    Inbox inbox_;
    // The message being applied and how far; kept across turns.
    std::optional<FromScript> current_;
    size_t nextCall_ = 0;
    // Completions of calls into the script, in the order the script answers them.
    std::deque<std::function<void()>> awaiting_;
    bool stopped_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last, so that it goes first: its threads hand lines to the members above.
    std::unique_ptr<ScriptTransport> transport_;
};

} // namespace platform::react::detail
