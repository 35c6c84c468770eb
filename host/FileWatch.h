#pragma once
// Watches files for changes on disk and tells of each change once it is complete. Each
// file's folder is watched (inotify), not the file, so that every way a program writes a
// document is seen: rewritten in place, replaced by a rename over it, removed and made
// again. A change is told once the file has then been quiet for the watch's interval and
// whoever wrote to it has closed it (a writer that pauses between chunks is waited for),
// and only while the file is there: one removed is not told of until it is back. A folder
// removed or moved away ends the watches of the files in it.
//
// The folders are read on a thread of the watch's own. `changed` runs on the UI thread that
// made the watch; never for a file after its Unwatch, nor after the watch's end, which
// waits for the thread to end.

#include "platform/dispatcher.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct inotify_event;

namespace Quillet {

class FileWatch {
public:
    using Changed = std::function<void(std::filesystem::path const& file)>;

    // Fails with a std::system_error when the system gives no watch.
    FileWatch(std::chrono::milliseconds quiet, Changed changed);
    ~FileWatch();
    FileWatch(FileWatch const&) = delete;
    FileWatch& operator=(FileWatch const&) = delete;

    // Watches `file` (absolute), which need not exist yet; its folder must. Watching a file
    // again changes nothing. Fails with a std::system_error when the folder cannot be
    // watched.
    void Watch(std::filesystem::path const& file);
    void Unwatch(std::filesystem::path const& file);

private:
    using Clock = std::chrono::steady_clock;

    struct Entry {
        int folder = -1; // its folder's watch, -1 once the folder has gone
        std::string name;
        uint64_t generation = 0;
        // Written to since a writer last closed it.
        bool writing = false;
        std::optional<Clock::time_point> due;
    };

    void Read();
    void Apply(inotify_event const& event, Clock::time_point now);
    std::optional<Clock::time_point> NextDue();

    const std::chrono::milliseconds quiet_;
    const Changed changed_;
    const platform::Dispatcher::Poster ui_;
    // What the thread posts runs only while this lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int inotify_ = -1;
    int stop_ = -1;
    std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
    uint64_t generations_ = 0;
    std::thread thread_;
};

} // namespace Quillet
