/*
 * Queues functions from any thread and runs them one at a time on the thread that calls RunOne.
 * Posts, due timers and the completions of background jobs meet in a shared Queue, whose mutex
 * guards its containers and counters. Pool jobs and posters refer to that Queue rather than to the
 * Dispatcher, so they may outlast it; `closed`, set by the destructor, tells them that nothing
 * more will be run. Shutdown is a separate, earlier step: it cancels background work but still
 * posts the completions.
 */
#include "platform/dispatcher.h"

#include "platform/hresult.h"
#include "worker_pool.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {

struct Dispatcher::Queue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> items;
    // Jobs given to the worker pool that have not finished there; RunUntilIdle waits for zero.
    // Held jobs are not counted.
    size_t background = 0;
    bool closed = false;
    bool holdBackground = false;
    // Pairs of work and completion put aside while holdBackground is set, in order of arrival.
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held;
    // Called with the mutex held, so a hook must not call back into a method that locks this
    // queue.
    std::function<void()> wake;
    CancellationSource shutdown;
    // Pending timers by due time and number, and where each number's timer is.
    using TimerKey = std::pair<Clock::time_point, uint64_t>;
    // The number in the key keeps timers with equal due times apart and in the order they were
    // set.
    std::map<TimerKey, std::function<void()>> timers;
    std::unordered_map<uint64_t, Clock::time_point> timerDue;
    uint64_t lastTimer = 0;

    // With the lock held: every timer due by now joins the queue.
    void QueueDueTimers() {
        // The time is read once for the whole pass. With timers due at 10, 20 and 35 ms and the
        // clock at 20, the first two move in that order and the third stays.
        const auto now = Clock::now();
        while (!timers.empty() && timers.begin()->first.first <= now) {
            auto node = timers.extract(timers.begin());
            timerDue.erase(node.key().second);
            items.push_back(std::move(node.mapped()));
        }
    }

    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex);
            if (closed) {
                return;
            }
            Queued(std::move(work));
        }
        arrived.notify_one();
    }

    // With the lock held.
    void Queued(std::function<void()> work) {
        items.push_back(std::move(work));
        if (wake) {
            wake();
        }
    }
};

namespace {
// Set by the constructor and cleared by the destructor, which keeps a thread to one dispatcher at
// a time.
thread_local Dispatcher* current = nullptr;
}

Dispatcher::Dispatcher() : queue_(std::make_shared<Queue>()) {
    if (current != nullptr) {
        throw hresult_error(hr::illegal_method_call, u"This thread already has a dispatcher.");
    }
    current = this;
}

Dispatcher::~Dispatcher() {
    // Declared outside the locked block so that the dropped functions are destroyed after the
    // mutex is released: what they hold may post from a destructor, which locks it again.
    std::deque<std::function<void()>> dropped;
    std::map<Queue::TimerKey, std::function<void()>> droppedTimers;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->closed = true;
        dropped.swap(queue_->items);
        droppedTimers.swap(queue_->timers);
        queue_->timerDue.clear();
    }
    if (current == this) {
        current = nullptr;
    }
}

Dispatcher* Dispatcher::Current() {
    return current;
}

Dispatcher& Dispatcher::RequireCurrent() {
    if (current == nullptr) {
        throw hresult_error(hr::illegal_method_call, u"The calling thread has no dispatcher.");
    }
    return *current;
}

void Dispatcher::Post(std::function<void()> work) {
    queue_->Post(std::move(work));
}

Dispatcher::Poster Dispatcher::MakePoster() const {
    Poster poster;
    poster.queue_ = queue_;
    return poster;
}

bool Dispatcher::Poster::Post(std::function<void()> work) const {
    // The poster does not keep the queue alive. A running background job may, so a queue that is
    // still there must also be checked for `closed`.
    const auto queue = queue_.lock();
    if (!queue) {
        return false;
    }
    std::lock_guard lock(queue->mutex);
    if (queue->closed) {
        return false;
    }
    queue->Queued(std::move(work));
    queue->arrived.notify_one();
    return true;
}

uint64_t Dispatcher::PostAt(Clock::time_point due, std::function<void()> work) {
    uint64_t timer = 0;
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->closed) {
            return 0;
        }
        // Incremented before use, so the first timer is 1 and 0 is left to mean that the queue was
        // closed.
        timer = ++queue_->lastTimer;
        queue_->timers.emplace(Queue::TimerKey{due, timer}, std::move(work));
        queue_->timerDue.emplace(timer, due);
        // A loop asleep until a later timer must wake to wait for this one instead.
        if (queue_->wake) {
            queue_->wake();
        }
    }
    queue_->arrived.notify_one();
    return timer;
}

// A timer that has come due and joined the queue is no longer found here: the result is false and
// its function still runs.
bool Dispatcher::CancelTimer(uint64_t timer) {
    std::function<void()> cancelled;
    std::lock_guard lock(queue_->mutex);
    const auto found = queue_->timerDue.find(timer);
    if (found == queue_->timerDue.end()) {
        return false;
    }
    auto node = queue_->timers.extract(Queue::TimerKey{found->second, timer});
    queue_->timerDue.erase(found);
    // Destroyed once the lock is let go: what it holds may post.
    cancelled = std::move(node.mapped());
    return true;
}

// The time may already be past, since a due timer stays in the map until RunOne moves it to the
// queue.
std::optional<Dispatcher::Clock::time_point> Dispatcher::NextTimerDue() const {
    std::lock_guard lock(queue_->mutex);
    if (queue_->timers.empty()) {
        return std::nullopt;
    }
    return queue_->timers.begin()->first.first;
}

void Dispatcher::SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(queue_->mutex);
    queue_->wake = std::move(hook);
}

// `work` runs on a pool thread and `done` goes through the queue. After shutdown has begun only
// `done` is posted; while work is held, both are put aside.
void Dispatcher::RunInBackground(std::function<void()> work, std::function<void()> done) {
    if (queue_->shutdown.IsCancelled()) {
        Post(std::move(done));
        return;
    }
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->holdBackground) {
            queue_->held.emplace_back(std::move(work), std::move(done));
            return;
        }
        // Counted before the job is submitted, so RunUntilIdle cannot see zero while the job is on
        // its way to the pool.
        ++queue_->background;
    }
    detail::WorkerPool::Instance().Submit(
        [queue = queue_, work = std::move(work), done = std::move(done)]() mutable {
            // Shutdown may have begun while the job waited in the pool; the work is then skipped,
            // but its completion is still queued.
            if (!queue->shutdown.IsCancelled()) {
                work();
            }
            {
                // The count drops and the completion is queued under one lock. Otherwise
                // RunUntilIdle could find no items and no jobs between the two steps and return
                // too early.
                std::lock_guard lock(queue->mutex);
                --queue->background;
                if (!queue->closed) {
                    queue->Queued(std::move(done));
                }
            }
            queue->arrived.notify_one();
        });
}

bool Dispatcher::RunOne(std::chrono::milliseconds wait) {
    std::function<void()> item;
    {
        std::unique_lock lock(queue_->mutex);
        const auto deadline = Clock::now() + wait;
        for (;;) {
            // Looks for work before looking at the clock, so a wait of zero still runs what is
            // ready. Each wake comes back here: with a wait of 100 ms and a timer due in 30, the
            // thread sleeps 30 ms, then finds the timer's function in the queue.
            queue_->QueueDueTimers();
            if (!queue_->items.empty() || Clock::now() >= deadline) {
                break;
            }
            auto until = deadline;
            if (!queue_->timers.empty()) {
                until = std::min(until, queue_->timers.begin()->first.first);
            }
            queue_->arrived.wait_until(lock, until);
        }
        if (queue_->items.empty()) {
            return false;
        }
        item = std::move(queue_->items.front());
        queue_->items.pop_front();
    }
    // Called with the mutex released, so the item may itself post, set timers or run the queue.
    item();
    return true;
}

void Dispatcher::BeginShutdown() {
    // Cancelled first, so that RunInBackground calls from here on post just their completion. Held
    // jobs are treated alike: their work is dropped and their completion posted.
    queue_->shutdown.Cancel();
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held;
    {
        std::lock_guard lock(queue_->mutex);
        held.swap(queue_->held);
    }
    for (auto& job : held) {
        Post(std::move(job.second));
    }
}

bool Dispatcher::ShutdownRequested() const {
    return queue_->shutdown.IsCancelled();
}

CancellationToken Dispatcher::ShutdownToken() const {
    return queue_->shutdown.Token();
}

// Ending the hold affects new jobs only; those already held stay until ReleaseBackgroundWork or
// BeginShutdown takes them.
void Dispatcher::HoldBackgroundWork(bool hold) {
    std::lock_guard lock(queue_->mutex);
    queue_->holdBackground = hold;
}

size_t Dispatcher::HeldBackgroundWork() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->held.size();
}

// Runs the work on the calling thread, then posts its completion. Later jobs move down by one:
// after releasing index 0, the former index 1 is the new 0.
void Dispatcher::ReleaseBackgroundWork(size_t index) {
    std::pair<std::function<void()>, std::function<void()>> job;
    {
        std::lock_guard lock(queue_->mutex);
        if (index >= queue_->held.size()) {
            throw hresult_error(hr::bounds, u"No such held background work.");
        }
        job = std::move(queue_->held[index]);
        queue_->held.erase(queue_->held.begin() + static_cast<std::ptrdiff_t>(index));
    }
    job.first();
    Post(std::move(job.second));
}

// Idle means no queued items and no jobs in the pool. Held jobs and timers that are not yet due do
// not keep it running.
void Dispatcher::RunUntilIdle() {
    for (;;) {
        if (RunOne()) {
            continue;
        }
        std::unique_lock lock(queue_->mutex);
        if (queue_->items.empty() && queue_->background == 0) {
            return;
        }
        queue_->arrived.wait(lock,
                             [&] { return !queue_->items.empty() || queue_->background == 0; });
    }
}

// The condition is tested between items, so a change made without posting anything may go
// unnoticed until the deadline.
bool Dispatcher::RunUntil(std::function<bool()> const& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        // The cast rounds down, so 0.4 ms left would become a wait of zero and the loop would
        // spin; the extra millisecond makes it sleep.
        RunOne(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
               std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace platform
