#pragma once
// The threads that run blocking platform work (files, PDF parsing and rasterising).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

class WorkerPool {
public:
    static WorkerPool& Instance();

    explicit WorkerPool(unsigned threads);
    ~WorkerPool();

    void Submit(std::function<void()> job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable available_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace platform::detail
