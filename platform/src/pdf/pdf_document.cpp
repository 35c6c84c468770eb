/*
 * Opens documents on worker threads and hands out their pages, outline and title. A load and a
 * first look both ask WarmDocument for work already begun on the same path and password, then do
 * their blocking part in RunOnWorker. Either way the result is a DocumentCore, held by shared
 * pointer and passed on to the pages made from it.
 */
#include "platform/pdf/pdf_document.h"

#include "document_core.h"
#include "platform/storage/file_system_name.h"
#include "warm_start.h"

#include <filesystem>

namespace platform::pdf {

IAsyncOperation<std::shared_ptr<PdfDocument>>
PdfDocument::LoadFromFileWithPasswordAsync(std::shared_ptr<storage::StorageFile> file,
                                           hstring password, CancellationToken cancel) {
    if (!file) {
        throw hresult_error(hr::pointer);
    }
    auto path = storage::ToFileSystemName(file->Path());
    auto secret = to_string(password);
    // The look at the program's own document, when this is it, is open or opening.
    auto warm = detail::WarmDocument::Take(path, secret);
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto open = RunOnWorker<std::shared_ptr<detail::DocumentCore>>(
        [path = std::move(path), secret = std::move(secret), cancel = std::move(cancel),
         warm = std::move(warm)] {
            // A look not asked for by the time the walk has ended is not kept.
            struct Walked {
                detail::WarmDocument const* warm;
                // Runs once Open has returned or thrown, so the end of the walk is reported either
                // way. The pointer is null when there was no warm document to take.
                ~Walked() {
                    if (warm != nullptr) {
                        detail::WarmDocument::Walked(*warm);
                    }
                }
            } walked{warm.get()};
            return detail::DocumentCore::Open(path, secret, cancel);
        });
    auto document = co_await open;
    co_return std::shared_ptr<PdfDocument>(new PdfDocument(std::move(document)));
}

void PdfDocument::BeginWarmStart(std::string path) {
    detail::WarmDocument::Begin(std::move(path));
}

void PdfDocument::DropWarmStart() {
    detail::WarmDocument::Drop();
}

IAsyncOperation<PdfFirstLook>
PdfDocument::LookAtFirstPageAsync(std::shared_ptr<storage::StorageFile> file, hstring password,
                                  uint64_t fromBytes) {
    if (!file) {
        throw hresult_error(hr::pointer);
    }
    struct Opened {
        std::shared_ptr<detail::DocumentCore> document;
        uint32_t claimed = 0;
    };
    auto path = storage::ToFileSystemName(file->Path());
    auto secret = to_string(password);
    auto warm = detail::WarmDocument::TakeLook(path, secret);
    auto open = RunOnWorker<Opened>(
        [path = std::move(path), secret = std::move(secret), warm = std::move(warm), fromBytes] {
            Opened opened;
            std::error_code unknown;
            // On an error file_size returns the largest value there is, which passes the size
            // test, so the error code has to be tested as well. With fromBytes at 1000, a file of
            // 999 bytes gives an empty look and one of 1000 is opened.
            if (std::filesystem::file_size(path, unknown) < fromBytes || unknown) {
                return opened;
            }
            try {
                // Both calls fill in the claimed count through the reference. If either throws,
                // the document stays null and the count is not used.
                opened.document =
                    warm ? warm->Look(opened.claimed)
                         : detail::DocumentCore::OpenFirstPage(path, secret, opened.claimed);
            } catch (hresult_error const&) {
                // The load, which opens the file too, reports why it cannot be read.
            }
            return opened;
        });
    auto opened = co_await open;
    PdfFirstLook look;
    if (opened.document) {
        // The PdfDocument made here lasts for this statement alone; the page is handed its own
        // shared pointer to the core.
        look.page = PdfDocument(opened.document).GetPage(0);
        look.claimedPageCount = opened.claimed;
    }
    co_return look;
}

uint32_t PdfDocument::PageCount() const {
    return document_->PageCount();
}

std::shared_ptr<PdfPage> PdfDocument::GetPage(uint32_t index) {
    // Indexes start at 0: with 3 pages, 2 is the last one accepted and 3 throws.
    if (index >= document_->PageCount()) {
        throw hresult_error(hr::bounds, u"Page index " + to_hstring(std::to_string(index)) +
                                            u" is past the last page of a document of " +
                                            to_hstring(std::to_string(document_->PageCount())) +
                                            u" pages.");
    }
    // One allocation with its count: a viewer holds a page for each of a million.
    struct Made : PdfPage {
        // Gives make_shared a constructor it can call, and adds no fields to PdfPage.
        Made(std::shared_ptr<detail::DocumentCore> document, uint32_t index, ui::Size size)
            : PdfPage(std::move(document), index, size) {}
    };
    return std::make_shared<Made>(document_, index, document_->PageSize(index));
}

IAsyncOperation<std::vector<PdfOutlineItem>> PdfDocument::GetOutlineAsync() {
    // The work holds the core itself rather than this object, so the PdfDocument may go while the
    // outline is still being read.
    auto read = RunOnWorker<std::vector<PdfOutlineItem>>(
        [document = document_] { return document->Outline(); });
    co_return co_await read;
}

IAsyncOperation<std::string> PdfDocument::GetTitleAsync() {
    auto read = RunOnWorker<std::string>([document = document_] { return document->Title(); });
    co_return co_await read;
}

} // namespace platform::pdf
