/*
 * Watches folders with inotify on a thread of its own and reports a file once it has been quiet
 * for the given time and is not marked as being written. Each event for a file pushes its due time
 * back; when that time passes, the file is checked and a report is posted to the constructing
 * thread's dispatcher. The mutex guards the entries, which both sides use, and is released before
 * the callback runs, so the callback may call Watch or Unwatch.
 */
#include "FileWatch.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Quillet {

namespace {

// The ways a file in the folder comes, changes and goes. A file removed while open is
// left out: what is still written to it is not the document any more.
constexpr uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_EXCL_UNLINK;

// stat follows links, so a link to a regular file counts; a missing file gives false.
bool IsRegularFile(std::filesystem::path const& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A file just made by a program that opened it to write, which will close it; not a link
// to another (a hard one, or a symbolic one), which comes whole and is never closed.
bool MadeToBeWritten(std::filesystem::path const& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

[[noreturn]] void Fail(std::string const& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

FileWatch::FileWatch(std::chrono::milliseconds quiet, Changed changed)
    : quiet_(quiet), changed_(std::move(changed)),
      ui_(platform::Dispatcher::RequireCurrent().MakePoster()) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) {
        Fail("inotify_init1");
    }
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) {
        ::close(inotify_);
        Fail("eventfd");
    }
    // Started last, when both descriptors it polls are open.
    thread_ = std::thread([this] { Read(); });
}

FileWatch::~FileWatch() {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
    // Joined before the descriptors are closed, as the thread polls them until it ends. Changes
    // still waiting for their due time are not reported.
    thread_.join();
    ::close(inotify_);
    ::close(stop_);
}

void FileWatch::Watch(std::filesystem::path const& file) {
    std::lock_guard lock(mutex_);
    auto& entry = entries_[file];
    // A live entry keeps its state and due time. One whose folder watch has ended holds -1 and is
    // set up anew.
    if (entry.folder >= 0) {
        return;
    }
    const int folder = ::inotify_add_watch(inotify_, file.parent_path().c_str(), kFolderEvents);
    if (folder < 0) {
        // erase may change errno, which Fail reads, so it is saved and put back.
        const int error = errno;
        entries_.erase(file);
        errno = error;
        Fail("watch '" + file.string() + "'");
    }
    // The new generation tells this watch from an earlier one of the same path, whose report may
    // still be queued.
    entry = {folder, file.filename().string(), ++generations_, false, std::nullopt};
}

void FileWatch::Unwatch(std::filesystem::path const& file) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(file);
    if (found == entries_.end()) {
        return;
    }
    const int folder = found->second.folder;
    // Erased before the search below, so that this entry does not count as a user of the folder.
    entries_.erase(found);
    // The folder's one watch serves every file watched in it.
    if (folder >= 0 && std::none_of(entries_.begin(), entries_.end(), [folder](auto const& e) {
            return e.second.folder == folder;
        })) {
        ::inotify_rm_watch(inotify_, folder);
    }
}

void FileWatch::Read() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        int wait = -1;
        if (const auto due = NextDue()) {
            // Rounded up, since 0.4 ms cut to 0 would spin until the time came; held at 0 or more,
            // since a negative wait has no end. With nothing due, -1 waits for an event or the
            // stop.
            wait = int(std::max<int64_t>(
                0, std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count()));
        }
        pollfd fds[] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
        ::poll(fds, 2, wait);
        if (fds[1].revents & POLLIN) {
            return;
        }
        std::vector<std::pair<std::filesystem::path, uint64_t>> told;
        {
            std::lock_guard lock(mutex_);
            ssize_t got = 0;
            // Queued events are applied before due times are judged, so a fresh write postpones a
            // report about to go out.
            while ((got = ::read(inotify_, buffer, sizeof buffer)) > 0) {
                const auto now = Clock::now();
                for (char* at = buffer; at < buffer + got;) {
                    const auto* event = reinterpret_cast<inotify_event const*>(at);
                    Apply(*event, now);
                    at += sizeof(inotify_event) + event->len;
                }
            }
            const auto now = Clock::now();
            for (auto& [file, entry] : entries_) {
                if (entry.due && *entry.due <= now) {
                    // Spent even when the file is still being written or is gone; the writer's
                    // close, or the file's return, sets another.
                    entry.due.reset();
                    if (!entry.writing && IsRegularFile(file)) {
                        told.emplace_back(file, entry.generation);
                    }
                }
            }
        }
        if (told.empty()) {
            continue;
        }
        ui_.Post([this, alive = std::weak_ptr<bool>(alive_), told = std::move(told)] {
            for (auto const& [file, generation] : told) {
                // Checked before each file, because the callback may destroy the watch, after
                // which `this` must not be touched.
                if (!alive.lock()) {
                    return;
                }
                {
                    std::lock_guard lock(mutex_);
                    const auto found = entries_.find(file);
                    // Skips a file that was unwatched, or unwatched and watched again, after the
                    // report was queued.
                    if (found == entries_.end() || found->second.generation != generation) {
                        continue;
                    }
                }
                changed_(file);
            }
        });
    }
}

// Needs the mutex held. With a quiet time of 300 ms, a file created at 0 and modified at 250 is
// due at 550, but is passed over then as still being written; its close at 600 makes it due at
// 900, when it is told.
void FileWatch::Apply(inotify_event const& event, Clock::time_point now) {
    if (event.mask & IN_Q_OVERFLOW) {
        // Events were lost: every file may have changed.
        for (auto& [file, entry] : entries_) {
            // The lost events may include a writer's close, and a file left marked as being
            // written would not be told.
            entry.writing = false;
            entry.due = now + quiet_;
        }
        return;
    }
    // The kernel has ended this folder's watch, as when the folder is deleted. The entries stay
    // but get no more events until Watch is called for them again.
    if (event.mask & IN_IGNORED) {
        for (auto& [file, entry] : entries_) {
            if (entry.folder == event.wd) {
                entry.folder = -1;
            }
        }
        return;
    }
    // An event without a name concerns the folder itself.
    if (event.len == 0) {
        return;
    }
    // The name is padded with nulls up to `len`; the view stops at the first.
    const std::string_view name(event.name);
    for (auto& [file, entry] : entries_) {
        if (entry.folder != event.wd || entry.name != name) {
            continue;
        }
        // What is renamed into place comes whole, and what a writer closes is done; what
        // is gone is found so when its time comes.
        entry.writing =
            (event.mask & IN_CREATE) ? MadeToBeWritten(file) : (event.mask & IN_MODIFY) != 0;
        entry.due = now + quiet_;
    }
}

// Takes the mutex itself, so Read calls it before taking the lock.
std::optional<FileWatch::Clock::time_point> FileWatch::NextDue() {
    std::lock_guard lock(mutex_);
    std::optional<Clock::time_point> next;
    for (auto const& [file, entry] : entries_) {
        if (entry.due && (!next || *entry.due < *next)) {
            next = entry.due;
        }
    }
    return next;
}

} // namespace Quillet
