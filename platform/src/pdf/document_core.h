#pragma once
// One opened PDF document, shared by the PdfDocument and its pages.
//
// The engine lets one thread at a time use a context and what was opened in it, so the
// document is opened in a context of its own, and renders that find it busy open the
// same file once more, each in another context (up to one opening a processor), and
// draw from there: renders of one document run side by side, and no two threads share
// an engine cache or wait for one another's locks. The page-tree walk happens once; a
// later opening finds the same pages by their object numbers and is given the walk's
// corrected counts. A damaged file the engine repaired, or a tree with pages or nodes
// written inside their parents, is drawn from its first opening alone.
//
// A page's first render in an opening draws it straight from its content: recording the
// content as a display list first would cost about a twentieth more, and most pages are
// rendered only once (the preview pass). A page rendered again while it is among the
// last few that opening rendered is recorded as a display list, which later renders
// rasterise at any scale without parsing the page again.

#include "page_table.h"
#include "platform/imaging/bitmap_limits.h"
#include "platform/imaging/pixel_rect.h"
#include "platform/pdf/pdf_link.h"
#include "platform/pdf/pdf_outline_item.h"
#include "platform/pdf/pdf_page_text.h"
#include "platform/ui/geometry.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mupdf/pdf.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform::pdf::detail {

// Whether two looks at a file are at the same file, unchanged in between.
bool SameFile(struct stat const& a, struct stat const& b);

class DocumentCore {
public:
    // How many of the pages rendered last an opening remembers, with their display lists
    // once they have them: more than a screen's worth of pages with a page or two of
    // look-ahead on either side.
    static constexpr size_t kRecentPages = 16;
    // How long a render waits for the busy opening that keeps its page parsed.
    static constexpr std::chrono::milliseconds kParsedPageWait{2};

    // Opens and checks the document, including its page tree. Blocking: call it on a
    // worker. Fails with 0x8007052B for a wrong or missing password, E_FAIL for a file
    // that is no readable PDF (its catalog or page tree missing or unreadable, after
    // the engine's repair of a damaged cross-reference table), the file system's code
    // when the file cannot be read, E_ABORT when `cancel` is cancelled during the walk.
    static std::shared_ptr<DocumentCore> Open(std::string const& path, std::string const& password,
                                              CancellationToken const& cancel = {});
    // Opens the document to its first page alone, without the walk: a document of that
    // one page (its first page, as the walk will find it) and of `claimedPages`, the
    // count its page tree claims, or null when the first page is not found by the short
    // path or the engine would load another page in its place. Fails as Open does.
    // Pages of an opening like this are drawn from it alone.
    static std::shared_ptr<DocumentCore>
    OpenFirstPage(std::string const& path, std::string const& password, uint32_t& claimedPages);
    ~DocumentCore();
    DocumentCore(DocumentCore const&) = delete;
    DocumentCore& operator=(DocumentCore const&) = delete;

    uint32_t PageCount() const { return static_cast<uint32_t>(table_.pages.size()); }

    // The page's size in points, read by the walk: it never waits for a render. Raises
    // E_FAIL when the page's entries could not be read.
    ui::Size PageSize(uint32_t index) const;

    // The page rasterised as to exactly `size` pixels, of which the `part` (inside them)
    // goes into `bgr` (blue, green, red: 3 bytes a pixel, rows without padding), which the
    // caller has filled with white. Blocking. The engine stops drawing once
    // `cookie->abort` is set, leaving the pixels partly drawn.
    void Render(uint32_t index, imaging::PixelSize size, imaging::PixelRect part,
                uint32_t quarterTurns, uint8_t* bgr, fz_cookie* cookie);

    // The document's outline (outline_walk.h). Blocking.
    std::vector<PdfOutlineItem> Outline();
    // The information dictionary's title (PdfDocument::GetTitleAsync). Blocking.
    std::string Title();
    // The page's link areas (page_links.h). Blocking.
    std::vector<PdfLink> Links(uint32_t index);
    // The page's text (page_text.h). Blocking; the engine stops reading it once
    // `cookie->abort` is set.
    PdfPageText Text(uint32_t index, fz_cookie* cookie);

    // An opening of the file, held by one render for its whole draw.
    struct Opening;
    class Lease {
    public:
        Lease(DocumentCore& core, Opening& opening, bool first)
            : core_(core), opening_(opening), first_(first) {}
        ~Lease() { core_.Release(opening_); }
        Lease(Lease const&) = delete;
        Lease& operator=(Lease const&) = delete;

        Opening& operator*() const { return opening_; }
        // Whether it is the walk's opening, which holds the table's objects.
        bool IsFirst() const { return first_; }

    private:
        DocumentCore& core_;
        Opening& opening_;
        bool first_;
    };
    // An opening no other render is using: a free one, one opened now when all are busy
    // and another may be opened, or else the first to become free. With a `page`, the
    // opening that keeps that page parsed comes first, waited for a moment when it is busy
    // (most often with the same page at a scale no longer wanted, stopping): drawn from its
    // record the page takes half the time of parsing it again.
    Lease Acquire(std::optional<uint32_t> page = std::nullopt);

    // How many times the file is open in the engine now, and whether it may be opened
    // once more: at most once a processor, and not after an opening failed or for a
    // file the engine repaired or whose pages cannot all be found by number.
    size_t Openings();
    bool MayOpenAgain();
    static size_t MostOpenings();

private:
    DocumentCore(std::string path, std::string password, struct stat identity,
                 std::unique_ptr<Opening> first, PageTable table, bool walked);
    // The file opened and authenticated in an opening of its own. Fails as Open does.
    static std::unique_ptr<Opening> OpenFirst(std::string const& path, std::string const& password,
                                              struct stat& identity);

    void Release(Opening& opening);
    // The page of the table at `index`, loaded in `at`; fails as reading a page does.
    fz_page* LoadPage(Opening& at, uint32_t index, bool first);
    // Another opening of the file, given the walk's counts; null when the file is no
    // longer the one first opened or cannot be opened again.
    std::unique_ptr<Opening> OpenAgain();

    const std::string path_;
    const std::string password_;
    const struct stat identity_;
    // Cleared once an opening fails: the document is then drawn from those it has.
    bool mayOpenMore_;
    std::mutex openingsMutex_;
    std::condition_variable freed_;
    // The first is the walk's, and owns the table's objects.
    std::vector<std::unique_ptr<Opening>> openings_;
    bool opening_ = false;
    PageTable table_;
};

} // namespace platform::pdf::detail
