/*
 * Counts the renders being drawn under one mutex, so that a caller can sleep until there are none
 * or its time is up.
 */
#include "render_priority.h"

#include <condition_variable>
#include <mutex>

namespace platform::pdf::detail {

namespace {

std::mutex mutex;
std::condition_variable none;
int inProgress = 0;

} // namespace

RenderInProgress::RenderInProgress() {
    std::lock_guard lock(mutex);
    ++inProgress;
}

RenderInProgress::~RenderInProgress() {
    {
        std::lock_guard lock(mutex);
        --inProgress;
    }
    // A waiter woken while other renders go on finds its predicate false and waits again.
    none.notify_all();
}

void GiveWayToRenders(std::chrono::milliseconds longest) {
    std::unique_lock lock(mutex);
    none.wait_for(lock, longest, [] { return inProgress == 0; });
}

} // namespace platform::pdf::detail
