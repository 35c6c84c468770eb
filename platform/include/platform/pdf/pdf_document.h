#pragma once
// A PDF document opened with MuPDF. Opening and rendering run on the worker pool;
// getting a page is cheap and runs on the calling thread.

#include "platform/async.h"
#include "platform/cancellation.h"
#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/pdf/pdf_outline_item.h"
#include "platform/pdf/pdf_page.h"
#include "platform/storage/storage_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::pdf {

// What a document shows before its page tree has been walked: its first page, ready to
// render, and the number of pages the tree claims, which the walk may correct.
struct PdfFirstLook {
    // Null when the first page cannot be had without the walk.
    std::shared_ptr<PdfPage> page;
    uint32_t claimedPageCount = 0;
};

class PdfDocument : public Object {
public:
    // Opens the file and checks it, page tree included. A wrong or missing password
    // fails with 0x8007052B; a file that is no readable PDF (not a PDF, damaged beyond
    // repair, a broken page tree) with E_FAIL (0x80004005) and the engine's reason; a
    // file that cannot be read any more with the file system's code. A document that
    // needs no password ignores the one given. Cancelling `cancel` ends the walk of the
    // page tree early with E_ABORT.
    static IAsyncOperation<std::shared_ptr<PdfDocument>>
    LoadFromFileWithPasswordAsync(std::shared_ptr<storage::StorageFile> file, hstring password,
                                  CancellationToken cancel = {});

    // The first page of the file, found without the walk of its page tree, so that it can
    // be rendered (exactly as the loaded document's first page renders) while the load
    // walks the tree beside it. An empty look when the file cannot be opened (the load
    // says why) or its first page cannot be found that way, and, without opening it, when
    // the file is smaller than `fromBytes`.
    static IAsyncOperation<PdfFirstLook>
    LookAtFirstPageAsync(std::shared_ptr<storage::StorageFile> file, hstring password,
                         uint64_t fromBytes = 0);

    // Starts opening the file at `path` (a file-system path) on the worker pool now,
    // before anyone asks for it: the program's own document, named when it started. The
    // next load of the same file without a password finds its first page open for its
    // look (LookAtFirstPageAsync); any other load lets it go, as DropWarmStart does, and
    // nothing of it shows.
    static void BeginWarmStart(std::string path);
    static void DropWarmStart();

    uint32_t PageCount() const;

    // The page at a zero-based index, with its size read from the page dictionary; its
    // content is left for its first render. Fails with E_BOUNDS past the last page.
    std::shared_ptr<PdfPage> GetPage(uint32_t index);

    // The document's outline, read on the worker pool: empty when it has none or it
    // cannot be read. A hostile outline is cut short, never followed round a loop:
    // each entry appears once at most, 64 levels deep and 100,000 entries at most.
    IAsyncOperation<std::vector<PdfOutlineItem>> GetOutlineAsync();

    // The title its document information gives it, in UTF-8, read on the worker pool:
    // empty when it has none or it cannot be read; at most 4 KB, cut on a whole character.
    IAsyncOperation<std::string> GetTitleAsync();

private:
    explicit PdfDocument(std::shared_ptr<detail::DocumentCore> document)
        : document_(std::move(document)) {}

    std::shared_ptr<detail::DocumentCore> document_;
};

} // namespace platform::pdf
