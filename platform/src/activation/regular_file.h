#pragma once
// Files activation reads from the package folder: opened only when they are regular
// files, so that a FIFO or a device can neither block activation nor feed it.

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <filesystem>
#include <string>

namespace platform::activation::detail {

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

} // namespace platform::activation::detail
