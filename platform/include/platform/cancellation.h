#pragma once
// Asking work that runs elsewhere (a worker thread, an engine call in progress) to stop.
// A source cancels once and for good; its tokens observe it. Work that cannot poll a
// token (an engine that polls a flag of its own) subscribes a callback that sets its
// flag.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

class CancellationToken {
    struct State;

public:
    // Ends a subscription: once destroyed, its callback is not running and never runs.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept = default;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration();

    private:
        friend class CancellationToken;
        Registration(std::shared_ptr<State> state, uint64_t id)
            : state_(std::move(state)), id_(id) {}
        void End();
        std::shared_ptr<State> state_;
        uint64_t id_ = 0;
    };

    // A token that is never cancelled.
    CancellationToken() = default;

    bool IsCancelled() const;

    // Calls `onCancel` when the source cancels (on the cancelling thread, under the
    // source's lock: it must be quick and must not touch this source), or right away when
    // it has cancelled already.
    [[nodiscard]] Registration Subscribe(std::function<void()> onCancel) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class CancellationSource {
public:
    CancellationSource();

    // Cancels, running every subscribed callback; later calls do nothing.
    void Cancel() const;
    bool IsCancelled() const;
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<CancellationToken::State> state_;
};

struct CancellationToken::State {
    std::mutex mutex;
    bool cancelled = false;
    uint64_t nextId = 1;
    std::map<uint64_t, std::function<void()>> callbacks;
};

} // namespace platform
