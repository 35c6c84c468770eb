/*
 * Runs queued items one by one on a single thread that sleeps while the queue is empty. The mutex
 * guards the queue and the stop flag, which the constructor's loop, Queue and the destructor
 * share.
 */
#include "SerialWorker.h"

namespace package {

SerialWorker::SerialWorker() {
    thread_ = std::thread([this] {
        for (;;) {
            std::function<void()> item;
            {
                std::unique_lock lock(mutex_);
                arrived_.wait(lock, [&] { return stopping_ || !items_.empty(); });
                // Tested before the queue, so stopping wins over items still waiting.
                if (stopping_) {
                    return;
                }
                item = std::move(items_.front());
                items_.pop_front();
            }
            // Runs with the mutex released, so Queue does not wait for a long item.
            item();
        }
    });
}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    arrived_.notify_one();
    thread_.join();
}

void SerialWorker::Queue(std::function<void()> item) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    arrived_.notify_one();
}

} // namespace package
