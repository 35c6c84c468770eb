/*
 * A thread of the watcher's own compares the bundle's stamp with the last one seen every 250 ms;
 * the destructor wakes and joins it.
 */
#include "bundle_watcher.h"

#include <chrono>
#include <sys/stat.h>

namespace platform::react::detail {

namespace {

struct Stamp {
    int64_t modified = 0;
    int64_t size = -1;
    bool operator==(Stamp const&) const = default;
};

Stamp StampOf(std::filesystem::path const& file) {
    struct stat status {};
    // A missing file gets size -1, which fails the size test in Watch, so deleting the bundle
    // reports nothing.
    if (::stat(file.c_str(), &status) != 0) {
        return {};
    }
    return {int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            int64_t(status.st_size)};
}

} // namespace

// `thread_` is declared last, so the mutex and the flag exist before Watch uses them.
BundleWatcher::BundleWatcher(std::filesystem::path bundle, std::function<void()> changed)
    : bundle_(std::move(bundle)), changed_(std::move(changed)), thread_([this] { Watch(); }) {}

BundleWatcher::~BundleWatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
}

void BundleWatcher::Watch() {
    Stamp seen = StampOf(bundle_);
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        const Stamp now = StampOf(bundle_);
        // A file being written is seen again once its writer is done with it.
        if (!(now == seen) && now.size > 0) {
            seen = now;
            // Unlocked so the destructor can set `stopping_` meanwhile; its join still waits for
            // this call to return.
            lock.unlock();
            changed_();
            lock.lock();
        }
    }
}

} // namespace platform::react::detail
