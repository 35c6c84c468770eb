#pragma once
// How the application starts a program of its own (the script's process, a desktop tool):
// with the signal mask and dispositions a new process has, since the application's threads
// block SIGINT and SIGTERM for the one that waits for them and the process ignores SIGPIPE,
// and in a process group of its own, so that a terminal's Ctrl+C reaches the application
// only, and killing the group ends whatever the program started too.

#include <spawn.h>

namespace platform::detail {

class SpawnAttributes {
public:
    SpawnAttributes();
    ~SpawnAttributes();
    SpawnAttributes(SpawnAttributes const&) = delete;
    SpawnAttributes& operator=(SpawnAttributes const&) = delete;

    posix_spawnattr_t const* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

} // namespace platform::detail
