/*
 * Makes asynchronous storage and PDF operations look synchronous: each function starts one and
 * passes it to Await, which runs the calling thread's dispatcher until it settles. The thread
 * needs a dispatcher beforehand.
 */
#include "open_document.h"

#include "platform/dispatcher.h"

#include <chrono>
#include <stdexcept>

namespace bench {

using namespace platform;

namespace {

template <class T>
T Await(IAsyncOperation<T> operation) {
    auto const& pending = operation;
    // Any status but Started ends the wait, so an operation that failed goes on to GetResults at
    // once instead of using up the minute.
    if (!Dispatcher::RequireCurrent().RunUntil(
            [&] { return pending.Status() != AsyncStatus::Started; }, std::chrono::minutes(1))) {
        throw std::runtime_error("a platform operation did not finish within a minute");
    }
    return operation.GetResults();
}

} // namespace

std::shared_ptr<storage::StorageFile> OpenFile(std::filesystem::path const& path) {
    return Await(storage::StorageFile::GetFileFromPathAsync(to_hstring(path.string())));
}

std::shared_ptr<pdf::PdfDocument> OpenDocument(std::shared_ptr<storage::StorageFile> const& file) {
    return Await(pdf::PdfDocument::LoadFromFileWithPasswordAsync(file, hstring()));
}

} // namespace bench
