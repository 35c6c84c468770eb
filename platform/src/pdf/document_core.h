#pragma once
// One opened MuPDF document, shared by the PdfDocument and its pages. The engine's
// document is not thread-safe: everything that touches it holds the document's lock.
// A page's first render draws it straight from its content, under the lock: recording
// the content as a display list first would make that render about a sixth slower, and
// most pages are rendered only once (the preview pass). A page rendered again while it
// is among the last few rendered is parsed once more, into a display list, which later
// renders rasterise at any scale, by several threads at once, without the lock and
// without parsing again.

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

// What a walk of a document's page tree found. Each object in it has a reference of the
// table's own.
struct PageTable {
    struct Page {
        // The kid of its tree node that names the page.
        pdf_obj* object;
        // In points; NaN when the page's entries could not be read.
        float width;
        float height;
    };
    // In document order.
    std::vector<Page> pages;
    // Every node of the tree. The walk set their /Count entries, which the engine's own
    // page lookup follows: the engine must not let go of them and read them again.
    std::vector<pdf_obj*> nodes;

    void Drop(fz_context* ctx);
};

class DocumentCore {
public:
    // How many of the pages rendered last the document remembers, with their display
    // lists once they have them: more than a screen's worth of pages with a page or two
    // of look-ahead on either side.
    static constexpr size_t kRecentPages = 16;

    // Opens and checks the document, including its page tree. Blocking: call it on a
    // worker. Fails with 0x8007052B for a wrong or missing password, E_FAIL for a file
    // that is no readable PDF (its catalog or page tree missing or unreadable, after
    // the engine's repair of a damaged cross-reference table), the file system's code
    // when the file cannot be read.
    static std::shared_ptr<DocumentCore> Open(std::string const& path, std::string const& password);
    ~DocumentCore();
    DocumentCore(DocumentCore const&) = delete;
    DocumentCore& operator=(DocumentCore const&) = delete;

    uint32_t PageCount() const { return static_cast<uint32_t>(table_.pages.size()); }

    // The page's size in points from its dictionary alone (MediaBox and CropBox, both
    // inheritable, and /Rotate), read when the document was opened: it never waits for
    // the document's lock. Raises the engine's error when the page's entries could not
    // be read.
    ui::Size PageSize(uint32_t index) const;

    // The whole page rasterised to exactly `size` pixels into `bgr` (blue, green, red:
    // 3 bytes a pixel, rows without padding), which the caller has filled with white.
    // Blocking. The engine stops drawing once `cookie->abort` is set, leaving the
    // pixels partly drawn.
    void Render(uint32_t index, imaging::PixelSize size, uint8_t* bgr, fz_cookie* cookie);

private:
    struct RecentPage {
        uint32_t index;
        // Null until the page is rendered a second time.
        fz_display_list* list;
    };

    DocumentCore(pdf_document* doc, PageTable table) : doc_(doc), table_(std::move(table)) {}

    // The page of the table at `index`, loaded by the engine and checked to be that
    // page. The caller holds the lock; raises the engine's error.
    fz_page* LoadPage(fz_context* ctx, uint32_t index);

    // Notes a render of the page. Returns its display list with a reference for the
    // caller, recorded now when the page was rendered recently without one; or null when
    // the page was not rendered recently, to be drawn straight from its content. The
    // caller holds the lock.
    fz_display_list* NoteRender(fz_context* ctx, uint32_t index);

    std::mutex mutex_;
    pdf_document* doc_;
    PageTable table_;
    // Most recently rendered first.
    std::vector<RecentPage> recent_;
};

} // namespace platform::pdf::detail
