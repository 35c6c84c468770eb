#pragma once
// Platform operations awaited on the calling thread's dispatcher, for benchmark setup.

#include "platform/pdf/pdf_document.h"
#include "platform/storage/storage_file.h"

#include <filesystem>
#include <memory>

namespace bench {

std::shared_ptr<platform::storage::StorageFile> OpenFile(std::filesystem::path const& path);

std::shared_ptr<platform::pdf::PdfDocument>
OpenDocument(std::shared_ptr<platform::storage::StorageFile> const& file);

} // namespace bench
