/*
 * Lets coroutines share a lock in shared, upgradeable or exclusive mode. Awaiting an Acquire
 * either takes the lock at once in await_ready or queues the coroutine in State; the resulting
 * Hold gives the lock back when released or destroyed. A release calls GrantWaiters, which records
 * the next holders before posting their resumption to the dispatcher. State has no mutex, so
 * acquiring and releasing must not run on different threads at once.
 */
#include "platform/async_rw_lock.h"

#include "platform/dispatcher.h"
#include "platform/hresult.h"

#include <algorithm>
#include <utility>

namespace platform {

struct AsyncReaderWriterLock::State : std::enable_shared_from_this<State> {
    struct Waiter {
        Mode mode;
        std::coroutine_handle<> handle;
    };

    uint32_t shared = 0;
    bool exclusive = false;
    bool upgradeable = false;
    // The upgradeable holder waiting for the shared holders to leave, if any.
    std::coroutine_handle<> upgrading;
    std::deque<Waiter> waiters;

    // Shared holders may join an upgradeable one until it asks to upgrade; from then on new ones
    // are refused, so that the count can fall to zero. Upgradeable holders exclude each other, and
    // an exclusive holder excludes everyone.
    bool Compatible(Mode mode) const {
        switch (mode) {
        case Mode::Shared:
            return !exclusive && !upgrading;
        case Mode::Upgradeable:
            return !exclusive && !upgradeable;
        case Mode::Exclusive:
            break;
        }
        return !exclusive && !upgradeable && shared == 0;
    }

    void Take(Mode mode) {
        switch (mode) {
        case Mode::Shared:
            ++shared;
            break;
        case Mode::Upgradeable:
            upgradeable = true;
            break;
        case Mode::Exclusive:
            exclusive = true;
            break;
        }
    }

    // Needs a dispatcher on the releasing thread, since RequireCurrent throws without one.
    static void ResumeLater(std::coroutine_handle<> h) {
        Dispatcher::RequireCurrent().Post([h] { h.resume(); });
    }

    // Grants the lock to the waiters at the head of the queue that fit, in order; a
    // pending upgrade comes before them all. Each granted coroutine resumes from the
    // dispatcher, not inside the releaser.
    void GrantWaiters() {
        if (upgrading) {
            if (shared > 0) {
                return;
            }
            upgradeable = false;
            exclusive = true;
            ResumeLater(std::exchange(upgrading, {}));
            return;
        }
        // With shared, shared, exclusive, shared queued on a free lock, the first two are granted
        // and the exclusive one stops the loop at a count of 2; the last waits behind it although
        // it would fit.
        while (!waiters.empty() && Compatible(waiters.front().mode)) {
            auto waiter = waiters.front();
            waiters.pop_front();
            // Taken on the waiter's behalf now, because others may try the lock before the posted
            // coroutine runs.
            Take(waiter.mode);
            ResumeLater(waiter.handle);
        }
    }

    void Release(Mode mode) {
        switch (mode) {
        case Mode::Shared:
            --shared;
            break;
        case Mode::Upgradeable:
            upgradeable = false;
            break;
        case Mode::Exclusive:
            exclusive = false;
            break;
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
        // Shared or upgradeable waiters at the head can now join the downgraded hold.
        state_->GrantWaiters();
    }
}

void AsyncReaderWriterLock::Hold::Release() {
    // Moving the pointer out makes a second release do nothing, and the local pointer keeps State
    // alive while waiters are granted.
    if (auto state = std::move(state_)) {
        state->Release(mode_);
    }
}

bool AsyncReaderWriterLock::Acquire::await_ready() {
    if (upgrade_) {
        // An upgrade ignores the queue: its upgradeable hold already keeps exclusive waiters out,
        // so only the shared holders matter.
        if (state_->shared > 0) {
            return false;
        }
        state_->upgradeable = false;
        state_->exclusive = true;
        return true;
    }
    // Waiters already queued go first, so a new arrival never overtakes them.
    if (state_->waiters.empty() && state_->Compatible(mode_)) {
        state_->Take(mode_);
        return true;
    }
    return false;
}

void AsyncReaderWriterLock::Acquire::await_suspend(std::coroutine_handle<> h) {
    if (upgrade_) {
        state_->upgrading = h;
    } else {
        state_->waiters.push_back({mode_, h});
    }
}

AsyncReaderWriterLock::Hold AsyncReaderWriterLock::Acquire::await_resume() {
    // The lock was already taken, by await_ready or by GrantWaiters, so this only wraps it in a
    // Hold that shares ownership of State.
    return Hold(state_->shared_from_this(), mode_);
}

AsyncReaderWriterLock::Acquire AsyncReaderWriterLock::Upgrade(Hold& hold) {
    if (hold.state_ != state_ || hold.mode_ != Mode::Upgradeable) {
        throw hresult_error(hr::illegal_method_call,
                            u"Only an upgradeable hold of this lock can be upgraded.");
    }
    // The hold's place passes to the upgrade, which keeps the lock upgradeable until it
    // is exclusive.
    hold.state_.reset();
    return Acquire(state_.get(), Mode::Exclusive, /*upgrade=*/true);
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
// A pending upgrade is not in the queue and so is not counted here, though ExclusiveWaiting does
// report it.
size_t AsyncReaderWriterLock::Waiting() const {
    return state_->waiters.size();
}
bool AsyncReaderWriterLock::ExclusiveWaiting() const {
    return state_->upgrading ||
           std::any_of(state_->waiters.begin(), state_->waiters.end(),
                       [](State::Waiter const& waiter) { return waiter.mode == Mode::Exclusive; });
}

} // namespace platform
