#include "platform/app/package.h"

#include <mutex>
#include <system_error>

namespace platform::app {

namespace {

std::mutex mutex;
std::filesystem::path folder;

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::filesystem::current_path();
    }
    return exe.parent_path();
}

} // namespace

std::filesystem::path PackageFolder() {
    std::lock_guard lock(mutex);
    if (folder.empty()) {
        folder = ExecutableFolder();
    }
    return folder;
}

void SetPackageFolder(std::filesystem::path value) {
    std::lock_guard lock(mutex);
    folder = std::move(value);
}

} // namespace platform::app
