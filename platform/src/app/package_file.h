#pragma once
// Files the platform itself reads from the package folder (libraries, markup, the
// activation manifest): opened only when they are regular files, so that a FIFO or a
// device can neither block the reader nor feed it, and read only when their real path
// lies inside the folder and their size is what such a file can be.

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <filesystem>
#include <string>

namespace platform::app::detail {

// An open regular file; closes itself.
class RegularFile {
public:
    // Fails with `missing` when there is no such file, and with ERROR_INVALID_DATA naming
    // the file when it is something other than a regular file.
    RegularFile(std::filesystem::path const& path, hresult missing);
    RegularFile(RegularFile const&) = delete;
    RegularFile& operator=(RegularFile const&) = delete;
    ~RegularFile();

    uint64_t Size() const { return size_; }
    // Reads `length` bytes at `offset`; false when the file is shorter.
    bool ReadAt(uint64_t offset, void* buffer, size_t length) const;
    std::string ReadAll() const;

private:
    int fd_;
    uint64_t size_;
};

// The whole of the package file at `path` (links resolved). Fails with `missing` when
// there is none, with E_ACCESSDENIED when its real path leaves the package folder, and
// with ERROR_INVALID_DATA when it is not a regular file or is larger than `limit` bytes.
// Each failure is also the thread's error information, and names the file.
std::string ReadPackageFile(std::filesystem::path const& path, uint64_t limit, hresult missing);

} // namespace platform::app::detail
