#pragma once
// Watches the script bundle's file and calls `changed` (on its own thread) each time
// the file's modification time or size moves, for reloading the script during
// development. Looking four times a second is enough for a person saving a file, and
// costs nothing worth measuring.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::react::detail {

class BundleWatcher {
public:
    BundleWatcher(std::filesystem::path bundle, std::function<void()> changed);
    BundleWatcher(BundleWatcher const&) = delete;
    BundleWatcher& operator=(BundleWatcher const&) = delete;
    ~BundleWatcher();

private:
    void Watch();

    std::filesystem::path bundle_;
    std::function<void()> changed_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace platform::react::detail
