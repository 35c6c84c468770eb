#pragma once
// A thread of a module's own that runs its work one item after another, in the order it
// was given, away from the UI thread; each item's answer comes back to the UI thread that
// queued it, in the same order. A store or a file system that must keep the script's
// order (a write, then the read of what it wrote) runs there. The worker's end waits for
// the item in hand and drops the rest; answers that find their UI thread gone are dropped.

#include "platform/dispatcher.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace package {

class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(SerialWorker const&) = delete;
    SerialWorker& operator=(SerialWorker const&) = delete;

    // Runs `work` on the worker, then `answer` with its result on the calling UI thread.
    template <typename Work, typename Answer>
    void Run(Work work, Answer answer) {
        Queue([work = std::move(work), answer = std::move(answer),
               ui = platform::Dispatcher::RequireCurrent().MakePoster()]() mutable {
            auto result = work();
            ui.Post([answer = std::move(answer), result = std::move(result)]() mutable {
                answer(std::move(result));
            });
        });
    }

private:
    void Queue(std::function<void()> item);

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> items_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace package
