#pragma once
// A file the application may read: found by file-system path or by an application
// URI. Both lookups run on the worker pool and complete on the calling UI thread; a
// failure carries the file system's code and text (storage/file_system_error.h).

#include "platform/async.h"
#include "platform/foundation/uri.h"
#include "platform/hstring.h"
#include "platform/object.h"

#include <memory>

namespace platform::storage {

class StorageFile : public Object {
public:
    // The readable regular file at an absolute path; "\" counts as "/". A name in
    // another encoding than UTF-8 is given as storage/file_system_name.h says. A
    // relative or empty path fails with E_INVALIDARG.
    static IAsyncOperation<std::shared_ptr<StorageFile>> GetFileFromPathAsync(hstring path);

    // The file an "ms-appx:///" URI names inside the application package folder
    // (app/package.h), and nowhere else: a URI that leaves the folder ("..", also
    // percent-encoded, or a symbolic link that points out of it) or has another scheme
    // fails with E_INVALIDARG.
    static IAsyncOperation<std::shared_ptr<StorageFile>>
    GetFileFromApplicationUriAsync(foundation::Uri uri);

    // The absolute path, with "/" separators.
    hstring const& Path() const { return path_; }

private:
    explicit StorageFile(hstring path) : path_(std::move(path)) {}

    hstring path_;
};

} // namespace platform::storage
