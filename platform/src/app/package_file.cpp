/*
 * Reads a package file into a string after a chain of checks. ReadPackageFile resolves links,
 * compares the real path with the package folder, opens the result as a RegularFile and compares
 * its size with the caller's limit before ReadAll allocates anything. RegularFile takes the size
 * once, when it opens the file, and ReadAt measures its bounds against that number.
 */
#include "package_file.h"

#include "platform/app/package.h"
#include "platform/error_info.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::app::detail {

namespace {

[[noreturn]] void Fail(hresult code, hstring message) {
    hresult_error error(code, std::move(message));
    OriginateError(code, error.message());
    throw error;
}

} // namespace

RegularFile::RegularFile(std::filesystem::path const& path, hresult missing) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        Fail(errno == ENOENT || errno == ENOTDIR ? missing : hr::access_denied,
             to_hstring(path.filename().string()));
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        // The descriptor is closed by hand because the destructor does not run for an object whose
        // constructor throws.
        Fail(hr::invalid_data, to_hstring(path.filename().string() + " is not a regular file"));
    }
    size_ = static_cast<uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
    ::close(fd_);
}

bool RegularFile::ReadAt(uint64_t offset, void* buffer, size_t length) const {
    // Subtracting keeps the test from overflowing, as offset + length could: with a size of 100,
    // an offset of 90 and a length of 20 fail because 20 > 10.
    if (offset > size_ || length > size_ - offset) {
        return false;
    }
    auto* bytes = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t got = ::pread(fd_, bytes, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero here means that the file became shorter after its size was taken.
        if (got <= 0) {
            return false;
        }
        bytes += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<size_t>(got);
    }
    return true;
}

std::string RegularFile::ReadAll() const {
    std::string text(size_, '\0');
    if (!ReadAt(0, text.data(), text.size())) {
        Fail(hr::io_device, u"The file could not be read.");
    }
    return text;
}

std::string ReadPackageFile(std::filesystem::path const& path, uint64_t limit, hresult missing) {
    const std::string name = path.filename().string();
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(PackageFolder(), error);
    const auto real = std::filesystem::weakly_canonical(path, error);
    if (error || !std::filesystem::exists(real, error)) {
        Fail(missing, to_hstring(name));
    }
    // Compared by path component: for a folder /app, /app/lib/a gives lib/a, while /app2/a gives
    // ../app2/a and is refused.
    const auto inside = real.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..") {
        Fail(hr::access_denied, to_hstring(name + " leads outside the application folder"));
    }
    // Opens the resolved path, the one just compared with the folder.
    const RegularFile file(real, missing);
    if (file.Size() > limit) {
        Fail(hr::invalid_data, to_hstring(name + " is larger than " + std::to_string(limit) +
                                          " bytes, more than such a file can be"));
    }
    return file.ReadAll();
}

} // namespace platform::app::detail
