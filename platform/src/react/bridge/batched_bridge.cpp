/*
 * Passes messages between the script's transport and the native modules. The transport's threads
 * only fill the inbox and post a drain; the UI thread then parses the lines and applies them one
 * message at a time, in Drain and Apply. Calls into the script queue a completion, and applying a
 * Ready or Done message runs the one at the front. Once stopped_ is set, no further message is
 * taken up.
 */
#include "batched_bridge.h"

#include "platform/hresult.h"
#include "platform/log.h"
#include "platform/react/json.h"
#include "react/modules/native_module_registry.h"

namespace platform::react::detail {

namespace {

// How many of the script's calls one turn of the UI thread applies, and for how long at
// most, before it lets other work (input, a frame) run.
constexpr size_t kCallsPerTurn = 256;
constexpr std::chrono::microseconds kTurnTime{4000};

std::string MessageOf(std::exception const& e) {
    if (auto const* error = dynamic_cast<hresult_error const*>(&e)) {
        return to_string(error->message());
    }
    return e.what();
}

} // namespace

BatchedBridge::BatchedBridge(NativeModuleRegistry& modules, TransportFactory const& transport,
                             Events events)
    : modules_(modules), events_(std::move(events)), dispatcher_(Dispatcher::RequireCurrent()) {
    // The bundle's evaluation is answered as a call is.
    awaiting_.emplace_back();
    const JSValue config = modules_.RemoteModuleConfig();
    // The transport may call these from its own threads before this constructor ends: they touch
    // only members already initialized, and leave the work to the dispatcher.
    transport_ = transport({[this](std::string line) { Receive(std::move(line)); },
                            [this](int status) { Ended(status); }});
    transport_->Send(StartMessage(config));
}

BatchedBridge::~BatchedBridge() {
    stopped_ = true;
    // A drain posted before this, or while the transport winds down, finds alive_ expired and does
    // nothing.
    transport_.reset();
}

void BatchedBridge::CallFunction(std::string_view module, std::string_view method,
                                 JSValueArray arguments, ScriptTransport::Delivery delivery,
                                 std::function<void()> done) {
    if (stopped_) {
        return;
    }
    awaiting_.push_back(std::move(done));
    transport_->Send(CallMessage(module, method, std::move(arguments)), delivery);
}

void BatchedBridge::InvokeCallback(int64_t callback, JSValueArray arguments) {
    if (stopped_) {
        return;
    }
    // The script answers a callback as it does a call, so an empty completion holds its place in
    // the order.
    awaiting_.emplace_back();
    transport_->Send(InvokeMessage(callback, std::move(arguments)));
}

bool BatchedBridge::Busy() const {
    if (stopped_) {
        return false;
    }
    if (!awaiting_.empty() || current_) {
        return true;
    }
    // Only the inbox is shared with the transport's threads; the members read above belong to the
    // UI thread.
    std::lock_guard lock(inbox_.mutex);
    return !inbox_.lines.empty();
}

void BatchedBridge::StopScript() {
    // Set before the transport is stopped, so that lines arriving meanwhile are not applied, and
    // the end that was asked for is not reported through events_.ended.
    stopped_ = true;
    transport_->Stop();
}

void BatchedBridge::KillScript() {
    stopped_ = true;
    transport_->Kill();
}

// On the transport's thread.
void BatchedBridge::Receive(std::string line) {
    {
        std::lock_guard lock(inbox_.mutex);
        inbox_.lines.push_back(std::move(line));
    }
    PostDrain();
}

// On the transport's thread.
void BatchedBridge::Ended(int status) {
    {
        std::lock_guard lock(inbox_.mutex);
        inbox_.ended = true;
        inbox_.endStatus = status;
    }
    PostDrain();
}

void BatchedBridge::PostDrain() {
    {
        std::lock_guard lock(inbox_.mutex);
        // One posted drain serves every line that arrives before it runs, so a burst of 50 lines
        // posts one task, not 50.
        if (inbox_.drainPosted) {
            return;
        }
        inbox_.drainPosted = true;
    }
    dispatcher_.Post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) {
            Drain();
        }
    });
}

void BatchedBridge::Drain() {
    // Shared by all the messages of this turn: calls applied from one message leave fewer for the
    // next.
    Budget budget{kCallsPerTurn, std::chrono::steady_clock::now() + kTurnTime};
    while (!stopped_) {
        if (!current_) {
            std::string line;
            {
                std::lock_guard lock(inbox_.mutex);
                if (inbox_.lines.empty()) {
                    // Cleared under the same lock that found the inbox empty: a line added later
                    // posts a drain of its own, so none is left lying.
                    inbox_.drainPosted = false;
                    // Looked at only when no line is left, so what the script sent before it ended
                    // is applied first.
                    if (inbox_.ended) {
                        inbox_.ended = false;
                        stopped_ = true;
                        events_.ended(inbox_.endStatus);
                    }
                    return;
                }
                line = std::move(inbox_.lines.front());
                inbox_.lines.pop_front();
            }
            try {
                current_ = ParseFromScript(line);
            } catch (hresult_error const& e) {
                Fail({MessageOf(e), {}, {}}, true);
                return;
            }
            nextCall_ = 0;
            if (events_.applying && !current_->calls.empty()) {
                events_.applying();
            }
        }
        // On false, current_ and nextCall_ stay as they are, and the next turn goes on from the
        // same call.
        if (!Apply(budget)) {
            break;
        }
        current_.reset();
    }
    if (stopped_) {
        return;
    }
    // The turn's share is spent: the rest waits behind whatever else is queued.
    {
        std::lock_guard lock(inbox_.mutex);
        // Must be cleared first, or PostDrain would take this turn for one still to come and post
        // nothing.
        inbox_.drainPosted = false;
    }
    PostDrain();
}

bool BatchedBridge::Apply(Budget& budget) {
    auto& message = *current_;
    using Kind = FromScript::Kind;
    switch (message.kind) {
    case Kind::Ready:
    case Kind::Done: {
        // Holds alive_ weakly, so that a module which keeps it and answers after the bridge is
        // gone reaches nothing.
        auto invoke = [this, alive = std::weak_ptr<bool>(alive_)](int64_t callback,
                                                                  JSValueArray arguments) {
            if (alive.lock()) {
                InvokeCallback(callback, std::move(arguments));
            }
        };
        for (; nextCall_ < message.calls.size(); ++nextCall_) {
            // A turn applies one call at least, however long reading the message took.
            if (budget.calls == 0 || (budget.calls < kCallsPerTurn &&
                                      std::chrono::steady_clock::now() >= budget.until)) {
                return false;
            }
            --budget.calls;
            auto const& call = message.calls[nextCall_];
            if (log::Enabled(log::Level::Debug)) {
                log::Debug("react: " + modules_.NameOf(call) + " " +
                           ToJson(JSValue(call.arguments)).substr(0, 400));
            }
            try {
                modules_.Call(call, invoke);
            } catch (hresult_error const& e) {
                Fail({"the script's call of " + modules_.NameOf(message.calls[nextCall_]) +
                          " failed: " + MessageOf(e),
                      {},
                      {}},
                     true);
                // True although calls remain: stopped_ is set by now, and Drain discards the
                // message and returns.
                return true;
            }
            // The call itself may have stopped the bridge; the message's other calls, the applied
            // event and the completion are then skipped.
            if (stopped_) {
                return true;
            }
        }
        if (events_.applied && !message.calls.empty()) {
            events_.applied();
        }
        if (!awaiting_.empty()) {
            // Taken off the queue before it runs, as it may call into the script and so push to
            // awaiting_.
            auto done = std::move(awaiting_.front());
            awaiting_.pop_front();
            if (done) {
                done();
            }
        }
        return true;
    }
    // The script waits for this answer, so an exception goes back to it as a rejection and does
    // not end the run. Neither the budget nor awaiting_ is touched.
    case Kind::Sync:
        try {
            transport_->Send(ReplyMessage(modules_.CallSync(message.sync)));
        } catch (std::exception const& e) {
            transport_->Send(RejectMessage(modules_.NameOf(message.sync) + ": " + MessageOf(e)));
        }
        return true;
    case Kind::Error:
        events_.failed(message.failure, false);
        return true;
    case Kind::Fatal:
        Fail(message.failure, true);
        return true;
    }
    return true;
}

void BatchedBridge::Fail(ScriptFailure failure, bool scriptEnds) {
    // Set before the handler is told, so that any call it makes into the script is ignored.
    if (scriptEnds) {
        stopped_ = true;
    }
    events_.failed(failure, scriptEnds);
}

} // namespace platform::react::detail
