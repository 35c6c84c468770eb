#pragma once
// A reader/writer lock for coroutines on one UI thread. An acquisition that
// conflicts with the current holders waits in FIFO order without blocking the
// thread, and resumes (through the dispatcher) once it is granted; a free lock is
// granted at once, so without contention code runs exactly as with a synchronous
// lock. Holds are move-only and release themselves.
//
// An upgradeable hold is for work that reads the state and may then need to change it
// alone: it runs alongside shared holders but not alongside another upgradeable or an
// exclusive hold, so such work runs one at a time in arrival order, each seeing what
// the one before it left. It becomes exclusive without leaving its place: once it asks
// to, nothing new is let in, and it is granted as soon as the shared holders are gone.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace platform {

class AsyncReaderWriterLock {
    struct State;

public:
    enum class Mode { Shared, Upgradeable, Exclusive };

    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        ~Hold();

        explicit operator bool() const { return state_ != nullptr; }
        void Release();
        // Turns an exclusive hold into a shared one without letting anyone in between;
        // shared waiters at the head of the queue are granted alongside it.
        void Downgrade();

    private:
        friend class AsyncReaderWriterLock;
        Hold(std::shared_ptr<State> state, Mode mode) : state_(std::move(state)), mode_(mode) {}
        std::shared_ptr<State> state_;
        Mode mode_ = Mode::Shared;
    };

    // Trivially destructible, so it is safe as a temporary in a co_await expression
    // (GCC 12 may destroy such temporaries twice); the lock must outlive the wait.
    class Acquire {
    public:
        bool await_ready();
        void await_suspend(std::coroutine_handle<> h);
        Hold await_resume();

    private:
        friend class AsyncReaderWriterLock;
        Acquire(State* state, Mode mode, bool upgrade = false)
            : state_(state), mode_(mode), upgrade_(upgrade) {}
        State* state_;
        Mode mode_;
        bool upgrade_;
    };

    AsyncReaderWriterLock();

    Acquire LockShared() { return Acquire(state_.get(), Mode::Shared); }
    Acquire LockExclusive() { return Acquire(state_.get(), Mode::Exclusive); }
    Acquire LockUpgradeable() { return Acquire(state_.get(), Mode::Upgradeable); }
    // Turns an upgradeable hold of this lock into an exclusive one: `hold` is taken over
    // now (it holds nothing afterwards), and the exclusive hold comes from the wait.
    Acquire Upgrade(Hold& hold);
    // A shared hold if one can be had right now without waiting, else nothing.
    std::optional<Hold> TryLockShared();

    uint32_t SharedHolders() const;
    bool HeldExclusively() const;
    size_t Waiting() const;
    // Whether an exclusive acquisition or an upgrade is waiting: shared holders that
    // can end early should.
    bool ExclusiveWaiting() const;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
