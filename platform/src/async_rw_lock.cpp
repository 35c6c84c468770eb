#include "platform/async_rw_lock.h"

#include "platform/dispatcher.h"

namespace platform {

struct AsyncReaderWriterLock::State : std::enable_shared_from_this<State> {
    struct Waiter {
        Mode mode;
        std::coroutine_handle<> handle;
    };

    uint32_t shared = 0;
    bool exclusive = false;
    std::deque<Waiter> waiters;

    bool Compatible(Mode mode) const {
        return mode == Mode::Shared ? !exclusive : !exclusive && shared == 0;
    }

    void Take(Mode mode) {
        if (mode == Mode::Shared) {
            ++shared;
        } else {
            exclusive = true;
        }
    }

    // Grants the lock to the waiters at the head of the queue that fit, in order.
    // Each granted coroutine resumes from the dispatcher, not inside the releaser.
    void GrantWaiters() {
        while (!waiters.empty() && Compatible(waiters.front().mode)) {
            auto waiter = waiters.front();
            waiters.pop_front();
            Take(waiter.mode);
            Dispatcher::RequireCurrent().Post([h = waiter.handle] { h.resume(); });
        }
    }

    void Release(Mode mode) {
        if (mode == Mode::Shared) {
            --shared;
        } else {
            exclusive = false;
        }
        GrantWaiters();
    }
};

AsyncReaderWriterLock::AsyncReaderWriterLock() : state_(std::make_shared<State>()) {}

AsyncReaderWriterLock::Hold::Hold(Hold&& other) noexcept
    : state_(std::move(other.state_)), mode_(other.mode_) {}

AsyncReaderWriterLock::Hold& AsyncReaderWriterLock::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Release();
        state_ = std::move(other.state_);
        mode_ = other.mode_;
    }
    return *this;
}

AsyncReaderWriterLock::Hold::~Hold() {
    Release();
}

void AsyncReaderWriterLock::Hold::Downgrade() {
    if (state_ && mode_ == Mode::Exclusive) {
        mode_ = Mode::Shared;
        state_->exclusive = false;
        ++state_->shared;
        state_->GrantWaiters();
    }
}

void AsyncReaderWriterLock::Hold::Release() {
    if (auto state = std::move(state_)) {
        state->Release(mode_);
    }
}

bool AsyncReaderWriterLock::Acquire::await_ready() {
    // Waiters already queued go first, so a new arrival never overtakes them.
    if (state_->waiters.empty() && state_->Compatible(mode_)) {
        state_->Take(mode_);
        return true;
    }
    return false;
}

void AsyncReaderWriterLock::Acquire::await_suspend(std::coroutine_handle<> h) {
    state_->waiters.push_back({mode_, h});
}

AsyncReaderWriterLock::Hold AsyncReaderWriterLock::Acquire::await_resume() {
    return Hold(state_->shared_from_this(), mode_);
}

std::optional<AsyncReaderWriterLock::Hold> AsyncReaderWriterLock::TryLockShared() {
    if (state_->waiters.empty() && state_->Compatible(Mode::Shared)) {
        state_->Take(Mode::Shared);
        return Hold(state_, Mode::Shared);
    }
    return std::nullopt;
}

uint32_t AsyncReaderWriterLock::SharedHolders() const {
    return state_->shared;
}
bool AsyncReaderWriterLock::HeldExclusively() const {
    return state_->exclusive;
}
size_t AsyncReaderWriterLock::Waiting() const {
    return state_->waiters.size();
}

} // namespace platform
