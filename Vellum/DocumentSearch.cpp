/*
 * Coroutine lanes take page numbers from a shared Run, read one page's text at a time and pass it
 * to Run::PageRead, which keeps the boxes of the matches and makes the callbacks. Stepping and
 * drawing read the same Run without a lock, which holds only while all of this stays on one
 * thread. Each lane shares ownership of its Run, so Clear, a new Start or the destructor can let
 * go of it at once, and its stopped flag ends the lanes left over. Pages may come back in any
 * order; the map keyed by page number restores document order.
 */
#include "DocumentSearch.h"

#include "PageReads.h"
#include "platform/pdf/pdf_document.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace Vellum {

using namespace platform;

namespace {

// A page's matches: the boxes of all of them, and where each one's boxes begin.
struct PageMatches {
    std::vector<MatchBox> boxes;
    std::vector<uint32_t> firsts;

    size_t Count() const { return firsts.size(); }
    // Three matches of 2, 1 and 3 boxes give firsts {0, 2, 3} and six boxes: match 1 is [2, 3),
    // and the last, with no successor, runs to the end, [3, 6). A match without boxes gives an
    // empty range.
    std::pair<size_t, size_t> BoxesOfMatch(size_t k) const {
        return {firsts[k], k + 1 < firsts.size() ? firsts[k + 1] : boxes.size()};
    }
};

// A match by its page and its index there rather than by its number, so it stays valid when
// earlier pages bring in more matches.
struct Position {
    uint32_t page = 0;
    size_t index = 0;
};

} // namespace

struct DocumentSearch::Run {
    Run(std::shared_ptr<pdf::PdfDocument> document, TextSearch needle, uint32_t startPage,
        Callbacks callbacks)
        : document(std::move(document)), needle(std::move(needle)), callbacks(std::move(callbacks)),
          pageCount(this->document->PageCount()), startPage(startPage), read(pageCount, false) {}

    // The page's text has come back: its matches are kept and everyone told.
    void PageRead(uint32_t page, uint32_t ordinal, pdf::PdfPageText const& text);
    void ReportProgress();
    size_t NumberOf(Position at) const;
    void MakeCurrent(Position at, bool moved);

    // Must stay declared before pageCount, whose initializer reads this member because the
    // constructor's parameter has been moved from by then.
    std::shared_ptr<pdf::PdfDocument> document;
    TextSearch needle;
    Callbacks callbacks;
    uint32_t pageCount;
    uint32_t startPage;
    // The next page to hand a lane, counted in search order from the starting page.
    uint32_t nextOrdinal = 0;
    // Pages read so far in whatever order; reaching pageCount is what ends the search.
    uint32_t searched = 0;
    size_t matches = 0;
    // Only pages with a match have an entry, so Step can go from entry to entry without meeting an
    // empty page.
    std::map<uint32_t, PageMatches> found;
    // Its page has an entry in found, which Step and Current rely on.
    std::optional<Position> current;
    // Which pages have been read, by search order, and how many from the first on have
    // all been: the search makes current the first match in its order, so it waits until
    // every page before that match's has been read.
    std::vector<bool> read;
    uint32_t readInOrder = 0;
    // Once the reader steps, the search no longer chooses the current match.
    bool stepped = false;
    bool stopped = false;
    CancellationSource cancel;
    // Empty until the first report, so that one is not held back by the interval.
    std::optional<std::chrono::steady_clock::time_point> lastProgress;
};

// The processor count may be reported as 0 when unknown, which the clamp turns into 1; sixteen
// processors still give 4.
size_t DocumentSearch::Lanes() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Stops the lanes as Clear does, but makes no callbacks while the owner is going away.
DocumentSearch::~DocumentSearch() {
    if (run_) {
        run_->stopped = true;
        run_->cancel.Cancel();
    }
}

void DocumentSearch::Start(std::shared_ptr<pdf::PdfDocument> document, TextSearch needle,
                           uint32_t startPage, Callbacks callbacks) {
    // Comes first so that the old search's pages are told through the old callbacks before these
    // are replaced.
    Clear();
    run_ = std::make_shared<Run>(std::move(document), std::move(needle), startPage,
                                 std::move(callbacks));
    if (run_->needle.Empty() || run_->pageCount == 0) {
        // Makes Running false before the completion is reported.
        run_->searched = run_->pageCount;
        run_->callbacks.complete(0);
        return;
    }
    // A start past the end becomes the last page: 12 in a document of 10 pages gives 9. The
    // subtraction cannot wrap, as an empty document has returned above.
    run_->startPage = std::min(startPage, run_->pageCount - 1);
    // The page in view is read alone, so that its matches show as soon as they can; the
    // other lanes join once it is in.
    FireAndForget(Lane(run_), "vellum: searching the document");
}

void DocumentSearch::Clear() {
    if (!run_) {
        return;
    }
    // run_ is emptied before the callbacks, so a page that asks MarksOn from one gets no marks;
    // the local pointer keeps the map alive for the loop.
    const auto run = std::move(run_);
    run->stopped = true;
    run->cancel.Cancel();
    for (auto const& [page, matches] : run->found) {
        run->callbacks.pageMarksChanged(page);
    }
}

bool DocumentSearch::Running() const {
    return run_ && run_->searched < run_->pageCount;
}

size_t DocumentSearch::KeptBytes() const {
    if (!run_) {
        return 0;
    }
    // A map node holds its key and value beside three links and a colour.
    constexpr size_t kNode = sizeof(std::pair<const uint32_t, PageMatches>) + 4 * sizeof(void*);
    // The flags are counted as packed eight to a byte. Capacities are used throughout, since
    // unused room takes memory too.
    size_t bytes = sizeof(Run) + run_->read.capacity() / 8;
    for (auto const& [page, kept] : run_->found) {
        bytes += kNode + kept.boxes.capacity() * sizeof(MatchBox) +
                 kept.firsts.capacity() * sizeof(uint32_t);
    }
    return bytes;
}

// The pointer is taken by value so that the coroutine's frame keeps the Run alive across the wait.
IAsyncAction DocumentSearch::Lane(std::shared_ptr<Run> run) {
    while (!run->stopped && run->nextOrdinal < run->pageCount) {
        // Taken and advanced before the wait, so no two lanes read the same page.
        const uint32_t ordinal = run->nextOrdinal++;
        // Starting at page 7 of 10, the ordinals 0 to 9 give pages 7, 8, 9, 0 and so on to 6.
        const uint32_t page = (run->startPage + ordinal) % run->pageCount;
        pdf::PdfPageText text;
        try {
            auto reading = ReadPageText(run->document->GetPage(page), run->cancel.Token());
            text = co_await reading;
        } catch (hresult_error const&) {
            // Stopped: no longer wanted.
            co_return;
        }
        // A read can still succeed after the search was stopped; without this check it would
        // report to callbacks whose search is forgotten.
        if (run->stopped) {
            co_return;
        }
        run->PageRead(page, ordinal, text);
        // Ordinal 0 is handed out once a run, so the extra lanes start once. This lane counts as
        // one of them: with 4 allowed and 3 pages, two more start.
        if (ordinal == 0) {
            const size_t lanes = std::min<size_t>(Lanes(), run->pageCount);
            for (size_t i = 1; i < lanes; ++i) {
                FireAndForget(Lane(run), "vellum: searching the document");
            }
        }
    }
}

void DocumentSearch::Run::PageRead(uint32_t page, uint32_t ordinal, pdf::PdfPageText const& text) {
    ++searched;
    const auto ranges = needle.FindAll(text.text);
    if (!ranges.empty()) {
        PageMatches& kept = found[page];
        for (auto const& [first, end] : ranges) {
            // Noted before this match's boxes are added, so it is the index of the first of them.
            kept.firsts.push_back(static_cast<uint32_t>(kept.boxes.size()));
            const auto boxes = BoxesOf(text, first, end);
            kept.boxes.insert(kept.boxes.end(), boxes.begin(), boxes.end());
        }
        kept.boxes.shrink_to_fit();
        kept.firsts.shrink_to_fit();
        matches += kept.Count();
        if (current && page < current->page) {
            // Matches before the current one renumber it.
            callbacks.current(NumberOf(*current), current->page, false);
        }
        callbacks.pageMarksChanged(page);
    }
    read[ordinal] = true;
    // With ordinals 0 and 2 read, this stops at 1; once 1 arrives it passes both. A match found
    // early thus waits for the pages ahead of it in search order.
    for (; readInOrder < pageCount && read[readInOrder]; ++readInOrder) {
        const uint32_t inOrder = (startPage + readInOrder) % pageCount;
        if (!current && !stepped && found.contains(inOrder)) {
            MakeCurrent({inOrder, 0}, true);
        }
    }
    // Comes last, so that completion is reported after the final page's marks and current match.
    ReportProgress();
}

void DocumentSearch::Run::ReportProgress() {
    // Tested before the interval, so completion is never held back.
    if (searched == pageCount) {
        callbacks.complete(matches);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (lastProgress && now - *lastProgress < kProgressInterval) {
        return;
    }
    lastProgress = now;
    callbacks.progress(searched, pageCount, matches);
}

// Counts only pages read so far, so the number can grow during a search. With 2 matches on page 1,
// index 1 on page 4 is number 2 + 1 + 1 = 4.
size_t DocumentSearch::Run::NumberOf(Position at) const {
    size_t before = 0;
    for (auto const& [page, kept] : found) {
        if (page >= at.page) {
            break;
        }
        before += kept.Count();
    }
    return before + at.index + 1;
}

void DocumentSearch::Run::MakeCurrent(Position at, bool moved) {
    const std::optional<Position> before = current;
    // Set before the callbacks, so that marks fetched from within them show the new match. The
    // page left behind is told only if it differs, since otherwise the next call covers it.
    current = at;
    if (before && before->page != at.page) {
        callbacks.pageMarksChanged(before->page);
    }
    callbacks.pageMarksChanged(at.page);
    callbacks.current(NumberOf(at), at.page, moved);
}

void DocumentSearch::Step(bool forward) {
    if (!run_ || run_->found.empty()) {
        return;
    }
    Run& run = *run_;
    // Not reached while nothing is found, so a step taken too early leaves the choice to the
    // search.
    run.stepped = true;
    if (!run.current) {
        // Without a current match, stepping on takes the first match found so far in document
        // order, and stepping back the last.
        auto const& first = forward ? *run.found.begin() : *run.found.rbegin();
        run.MakeCurrent({first.first, forward ? 0 : first.second.Count() - 1}, true);
        return;
    }
    Position at = *run.current;
    auto page = run.found.find(at.page);
    if (forward) {
        if (at.index + 1 < page->second.Count()) {
            ++at.index;
        } else {
            ++page;
            if (page == run.found.end()) {
                page = run.found.begin();
            }
            at = {page->first, 0};
        }
    } else if (at.index > 0) {
        --at.index;
    } else {
        // The first entry has none before it, so stepping back from it goes by way of the end to
        // the last page's last match.
        if (page == run.found.begin()) {
            page = run.found.end();
        }
        --page;
        at = {page->first, page->second.Count() - 1};
    }
    run.MakeCurrent(at, true);
}

DocumentSearch::PageMarks DocumentSearch::MarksOn(uint32_t page) const {
    PageMarks marks;
    if (!run_) {
        return marks;
    }
    const auto kept = run_->found.find(page);
    if (kept == run_->found.end()) {
        return marks;
    }
    marks.boxes = kept->second.boxes;
    // On other pages both ends stay 0, an empty range.
    if (run_->current && run_->current->page == page) {
        std::tie(marks.currentFirst, marks.currentEnd) =
            kept->second.BoxesOfMatch(run_->current->index);
    }
    return marks;
}

std::optional<std::pair<uint32_t, MatchBox>> DocumentSearch::Current() const {
    if (!run_ || !run_->current) {
        return std::nullopt;
    }
    auto const& kept = run_->found.at(run_->current->page);
    const auto [first, end] = kept.BoxesOfMatch(run_->current->index);
    // A match whose characters all lack an area has no boxes, so there is no place to give.
    if (first == end) {
        return std::nullopt;
    }
    return std::pair{run_->current->page, kept.boxes[first]};
}

// Relies on text and boxes running in parallel, one box a character. A line break closes the open
// box, so "ab", a break and "c" give two boxes.
std::vector<MatchBox> DocumentSearch::BoxesOf(pdf::PdfPageText const& text, size_t first,
                                              size_t end) {
    std::vector<MatchBox> boxes;
    bool lineOpen = false;
    for (size_t i = first; i < end && i < text.boxes.size(); ++i) {
        if (text.text[i] == U'\n') {
            lineOpen = false;
            continue;
        }
        auto const& r = text.boxes[i];
        // Joining a character without any extent would stretch the box to wherever its origin
        // lies; one with only a width or a height still counts.
        if (r.Width <= 0 && r.Height <= 0) {
            continue;
        }
        if (!lineOpen) {
            boxes.push_back({float(r.X), float(r.Y), float(r.Width), float(r.Height)});
            lineOpen = true;
            continue;
        }
        MatchBox& box = boxes.back();
        // Joined by corners, not by adding widths, so gaps and overlaps come out right: x 10 width
        // 5 with x 17 width 4 gives x 10 width 11.
        const float x0 = std::min(box.x, float(r.X));
        const float y0 = std::min(box.y, float(r.Y));
        const float x1 = std::max(box.x + box.width, float(r.X + r.Width));
        const float y1 = std::max(box.y + box.height, float(r.Y + r.Height));
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    return boxes;
}

} // namespace Vellum
