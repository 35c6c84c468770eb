/*
 * Runs jobs on a fixed set of threads that take them in order from one mutex-guarded queue. The
 * shared pool has 2 to 8 threads, and 2 if the hardware count is unknown (0).
 */
#include "worker_pool.h"

#include <algorithm>

namespace platform::detail {

WorkerPool& WorkerPool::Instance() {
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    available_.notify_all();
    for (auto& t : threads_) {
        t.join();
    }
}

void WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    available_.notify_one();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            available_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Reached only when stopping: queued jobs are finished first, so the destructor's
            // joins wait for them.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Called without the mutex, so other workers and Submit can proceed.
        job();
    }
}

} // namespace platform::detail
