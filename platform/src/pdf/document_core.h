#pragma once
// One opened MuPDF document, shared by the PdfDocument and its pages. The engine's
// document is not thread-safe: everything that touches it holds the document's lock.
// A page's content is parsed once into a display list, which can then be rasterised
// at any scale, by several threads at once, without the lock and without parsing
// again; the lists of the pages rendered last are kept.

#include "platform/imaging/bitmap_limits.h"
#include "platform/imaging/pixel_buffer.h"
#include "platform/ui/geometry.h"

#include <cstdint>
#include <memory>
#include <mupdf/pdf.h>
#include <mutex>
#include <string>
#include <vector>

namespace platform::pdf::detail {

class DocumentCore {
public:
    // How many parsed pages the document keeps for re-rendering: more than a screen's
    // worth of pages with a page or two of look-ahead on either side.
    static constexpr size_t kKeptDisplayLists = 16;

    // Opens and checks the document, including its page tree. Blocking: call it on a
    // worker. Fails with 0x8007052B for a wrong or missing password, E_FAIL for a file
    // that is no readable PDF, the file system's code when the file cannot be read.
    static std::shared_ptr<DocumentCore> Open(std::string const& path, std::string const& password);
    ~DocumentCore();
    DocumentCore(DocumentCore const&) = delete;
    DocumentCore& operator=(DocumentCore const&) = delete;

    uint32_t PageCount() const { return pageCount_; }

    // The page's size in points from its dictionary alone (MediaBox and CropBox, both
    // inheritable, and /Rotate): nothing of its content is parsed.
    ui::Size PageSize(uint32_t index);

    // The whole page rasterised to exactly `size` pixels, on white. Blocking.
    imaging::PixelBuffer Render(uint32_t index, imaging::PixelSize size);

private:
    struct KeptList {
        uint32_t index;
        fz_display_list* list;
    };

    DocumentCore(pdf_document* doc, uint32_t pageCount) : doc_(doc), pageCount_(pageCount) {}

    // The page's display list with a reference for the caller; parses the page when
    // it is not kept. Takes the document's lock.
    fz_display_list* DisplayList(fz_context* ctx, uint32_t index);

    std::mutex mutex_;
    pdf_document* doc_;
    uint32_t pageCount_;
    // Most recently used first.
    std::vector<KeptList> kept_;
};

} // namespace platform::pdf::detail
