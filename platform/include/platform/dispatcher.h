#pragma once
// The UI thread's work queue, and the worker pool whose results come back to it.

#include "platform/cancellation.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Dispatcher {
public:
    struct Queue;

    // Binds a dispatcher to the calling thread, which becomes its UI thread.
    Dispatcher();
    ~Dispatcher();
    Dispatcher(Dispatcher const&) = delete;
    Dispatcher& operator=(Dispatcher const&) = delete;

    // The dispatcher of the calling thread, or null when it has none.
    static Dispatcher* Current();
    // The calling thread's dispatcher; fails with RPC_E_WRONG_THREAD-like E_ILLEGAL_METHOD_CALL
    // when the thread has none.
    static Dispatcher& RequireCurrent();

    using Clock = std::chrono::steady_clock;

    // Queues work for the UI thread; callable from any thread.
    void Post(std::function<void()> work);

    // A way to queue work for this UI thread that another thread may keep past the
    // dispatcher's end: once the dispatcher is gone, what it posts is dropped. Cheap to copy.
    class Poster {
    public:
        Poster() = default;
        // False when the dispatcher is gone (or there never was one) and `work` was dropped.
        bool Post(std::function<void()> work) const;

    private:
        friend class Dispatcher;
        std::weak_ptr<Queue> queue_;
    };
    Poster MakePoster() const;

    // Queues `work` for the UI thread once `due` has come, behind what is queued by then;
    // callable from any thread. Timers that come due together run in the order of their
    // due times, then of their posting. A pending timer does not keep the dispatcher from
    // being idle. The number cancels it (CancelTimer) until it has run.
    uint64_t PostAt(Clock::time_point due, std::function<void()> work);
    // False when the timer has run, was cancelled or never existed.
    bool CancelTimer(uint64_t timer);
    // When the earliest pending timer comes due, if any: a loop that waits on something
    // else too (a window's events) wakes by then.
    std::optional<Clock::time_point> NextTimerDue() const;

    // Called from whichever thread queues an item, right after it is queued, so that a
    // loop that waits on something else too (a window's events) can be woken. It runs
    // under the queue's lock: it must be quick and must not touch the dispatcher. Once
    // SetWakeHook returns, the previous hook is not called any more.
    void SetWakeHook(std::function<void()> hook);

    // Runs `work` on the worker pool, then `done` on the UI thread. Until `done` has
    // run, the dispatcher does not count as idle. Once shutdown has begun, work that has
    // not started is skipped, and `done` runs all the same.
    void RunInBackground(std::function<void()> work, std::function<void()> done);

    // The application is ending: background work not yet started (held work included)
    // is skipped from now on, work in progress is asked to stop through the shutdown
    // token, and optional work should end. Running until idle afterwards lets what is
    // in flight unwind instead of finishing.
    void BeginShutdown();
    bool ShutdownRequested() const;
    // Cancelled when shutdown begins; any thread may observe it.
    CancellationToken ShutdownToken() const;

    // Runs queued work until the queue is empty and no background work is pending.
    void RunUntilIdle();
    // Runs queued work until `done()` holds (checked after every item) or the time is up.
    bool RunUntil(std::function<bool()> const& done, std::chrono::milliseconds timeout);
    // Runs at most one item, waiting up to `wait` for one to arrive or a timer to come
    // due. False when none ran.
    bool RunOne(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    // For tests that decide when platform work completes: while held, background work
    // waits in arrival order instead of going to the pool, and does not keep the
    // dispatcher from being idle. Releasing one runs it on the calling thread and
    // queues its completion.
    void HoldBackgroundWork(bool hold);
    size_t HeldBackgroundWork() const;
    void ReleaseBackgroundWork(size_t index = 0);

private:
    std::shared_ptr<Queue> queue_;
};

} // namespace platform
