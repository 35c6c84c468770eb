#include "platform/storage/storage_file.h"

#include "platform/app/package.h"
#include "platform/storage/file_system_error.h"
#include "platform/storage/file_system_name.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

namespace {

// Opening the file proves it exists and that we may read it; non-blocking, so that a
// FIFO given by mistake cannot hang a worker.
void RequireReadableFile(std::string const& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw FileSystemError(errno, path);
    }
    struct stat info {};
    const int status = ::fstat(fd, &info);
    const int error = errno;
    ::close(fd);
    if (status != 0) {
        throw FileSystemError(error, path);
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileSystemError(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, path);
    }
}

hresult_error OutsidePackage(foundation::Uri const& uri) {
    return hresult_error(hr::invalid_parameter, u"The URI '" + uri.AbsoluteUri() +
                                                    u"' names no file inside the application "
                                                    u"package.");
}

// The lexical check cannot see symbolic links; the resolved file must still lie in the
// resolved package folder.
bool ResolvesInside(std::filesystem::path const& folder, std::filesystem::path const& file) {
    std::error_code ec;
    const auto realFolder = std::filesystem::canonical(folder, ec);
    if (ec) {
        return false;
    }
    const auto realFile = std::filesystem::canonical(file, ec);
    if (ec) {
        return false;
    }
    const auto relative = realFile.lexically_relative(realFolder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

IAsyncOperation<std::shared_ptr<StorageFile>> StorageFile::GetFileFromPathAsync(hstring path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    if (path.empty() || path.front() != u'/' || path.find(u'\0') != hstring::npos) {
        throw hresult_error(hr::invalid_parameter);
    }
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto check =
        RunOnWorker<void>([native = ToFileSystemName(path)] { RequireReadableFile(native); });
    co_await check;
    co_return std::shared_ptr<StorageFile>(new StorageFile(std::move(path)));
}

IAsyncOperation<std::shared_ptr<StorageFile>>
StorageFile::GetFileFromApplicationUriAsync(foundation::Uri uri) {
    if (uri.SchemeName() != u"ms-appx") {
        throw hresult_error(hr::invalid_parameter,
                            u"Only an ms-appx:/// URI names an application file, not '" +
                                uri.AbsoluteUri() + u"'.");
    }
    const auto file = app::ResolvePackageUri(uri.AbsoluteUri());
    if (!file) {
        throw OutsidePackage(uri);
    }
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto check = RunOnWorker<void>([folder = app::PackageFolder(), file = *file, uri] {
        RequireReadableFile(file.string());
        if (!ResolvesInside(folder, file)) {
            throw OutsidePackage(uri);
        }
    });
    co_await check;
    co_return std::shared_ptr<StorageFile>(new StorageFile(FromFileSystemName(file->native())));
}

} // namespace platform::storage
