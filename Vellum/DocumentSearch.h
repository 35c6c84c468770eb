#pragma once
// A search of a whole document for a text. Pages are read on the worker pool a few at a
// time (one lane a processor, so the view's renders never wait long behind them; the
// first page alone, so that what is in view shows first), starting at a given page and
// going round to the one before it; each page's text is
// matched as it comes back and dropped, and only its matches stay, as boxes over the
// page. Matches are numbered in document order, and one at a time is the current one:
// the first from the starting page on in the search's order (made current once the
// pages before it have all been read), until the reader steps to another.
//
// Everything but the page reads runs on the UI thread.

#include "TextSearch.h"
#include "platform/async.h"
#include "platform/cancellation.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::pdf {
class PdfDocument;
struct PdfPageText;
} // namespace platform::pdf

namespace Vellum {

// Where a match lies on its page, in the page's device-independent pixels from its
// top-left corner: a box for each line it spans.
struct MatchBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(MatchBox const&) const = default;
};

class DocumentSearch {
public:
    struct Callbacks {
        // The matches on a page, or which of them is current, changed.
        std::function<void(uint32_t page)> pageMarksChanged;
        // At most ten times a second while pages are read.
        std::function<void(uint32_t searched, uint32_t pages, size_t matches)> progress;
        // Every page has been read.
        std::function<void(size_t matches)> complete;
        // The current match's number (from 1, in document order) and page; `moved` when
        // it is another match than before, not only another number.
        std::function<void(size_t number, uint32_t page, bool moved)> current;
    };

    // How many pages are read at once.
    static size_t Lanes();
    // How often progress may be reported, at most.
    static constexpr std::chrono::milliseconds kProgressInterval{100};

    DocumentSearch() = default;
    ~DocumentSearch();
    DocumentSearch(DocumentSearch const&) = delete;
    DocumentSearch& operator=(DocumentSearch const&) = delete;

    // Forgets the search before, if any, and searches `document` from `startPage`. An
    // empty needle finds nothing and completes at once.
    void Start(std::shared_ptr<platform::pdf::PdfDocument> document, TextSearch needle,
               uint32_t startPage, Callbacks callbacks);
    // Stops reading pages and forgets every match; the pages that showed some are told.
    void Clear();

    bool Running() const;
    // What the kept matches take in memory, their records included.
    size_t KeptBytes() const;
    // Moves the current match one on or back in document order, round the ends.
    void Step(bool forward);

    // The boxes of every match on the page, and which of them belong to the current match.
    struct PageMarks {
        std::vector<MatchBox> boxes;
        size_t currentFirst = 0;
        size_t currentEnd = 0;
    };
    PageMarks MarksOn(uint32_t page) const;
    // The current match, if any and if it has a place on its page: its page and its first
    // box (where its text starts).
    std::optional<std::pair<uint32_t, MatchBox>> Current() const;

    // The boxes a match of text[first, end) covers: one a line, from its characters'.
    static std::vector<MatchBox> BoxesOf(platform::pdf::PdfPageText const& text, size_t first,
                                         size_t end);

private:
    struct Run;
    static platform::IAsyncAction Lane(std::shared_ptr<Run> run);

    std::shared_ptr<Run> run_;
};

} // namespace Vellum
