#include "worker_pool.h"

#include <algorithm>
#include <malloc.h>

namespace platform::detail {

WorkerPool& WorkerPool::Instance() {
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
    // The process keeps the memory it frees for reuse: every thread allocates from one
    // arena, blocks of up to 32 MiB (page bitmaps, a document's cross-reference table)
    // come from it rather than from fresh mappings, and it shrinks only once 64 MiB are
    // free. With glibc's defaults, memory freed into a worker's arena or unmapped goes
    // back to the system, and the next document parsed or page drawn faults it in
    // afresh a page at a time, which on a virtual machine costs more than the drawing:
    // opening a 2,000-page document took a third longer, rendering a page twice as long.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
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
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace platform::detail
