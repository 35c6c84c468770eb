/*
 * Turns an errno value from a failed file operation into the matching hresult_error, which is
 * returned for the caller to throw or keep. The path matters only for ENOENT, where the disk is
 * consulted again.
 */
#include "platform/storage/file_system_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform::storage {

namespace {

bool FolderExists(std::string const& path) {
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so a folder that
    // cannot be examined counts as missing.
    return std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec);
}

} // namespace

hresult_error FileSystemError(int error, std::string const& path) {
    switch (error) {
    case ENOENT:
        // For "/a/b.txt", file_not_found means "/a" is there, path_not_found that it is not.
        return hresult_error(FolderExists(path) ? hr::file_not_found : hr::path_not_found);
    case ENOTDIR:
        return hresult_error(hr::path_not_found);
    case EACCES:
    case EPERM:
    case EROFS:
        return hresult_error(hr::access_denied);
    case EISDIR:
    case EINVAL:
        return hresult_error(hr::invalid_parameter);
    case ENAMETOOLONG:
        return hresult_error(hr::filename_too_long);
    case ELOOP:
        return hresult_error(hr::cant_resolve_filename);
    case EMFILE:
    case ENFILE:
        return hresult_error(hr::too_many_open_files);
    case EBUSY:
    case ETXTBSY:
        return hresult_error(hr::sharing_violation);
    case ENOMEM:
        return hresult_error(hr::out_of_memory);
    case EIO:
        return hresult_error(hr::io_device);
    default:
        // Other codes keep the system's own message, since the general failure code says nothing
        // specific.
        return hresult_error(hr::fail, to_hstring(std::strerror(error)));
    }
}

} // namespace platform::storage
