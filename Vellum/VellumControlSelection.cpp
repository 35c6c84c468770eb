/*
 * Turns a pointer drag into a text selection, marks it on the pages and copies its text. The drag
 * keeps two page points, an anchor and a focus, which become carets once the text of both their
 * pages has been read. Reading runs in the background and ends by updating the selection again, so
 * a drag over unread pages catches up by itself. Marks are redrawn on the pages that had or now
 * have a selection. Copying gathers the missing page texts itself and works on its own copy of the
 * selection.
 */
#include "EventMessages.h"
#include "PageReads.h"
#include "PageTracking.h"
#include "Truncate.h"
#include "VellumControl.h"
#include "platform/pdf/pdf_document.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace Vellum {

using namespace platform;

namespace {

// How many pages beyond the first of a selection it reads to mark them.
constexpr uint32_t kMarkedAhead = 16;

} // namespace

void VellumControl::EnableTextSelection(bool enabled) {
    textSelection_ = enabled;
    if (!enabled) {
        ClearSelection();
    }
}

// Gives the page index and the point in the page's own unturned coordinates, or nothing when the
// position is off the pages.
std::optional<std::pair<uint32_t, ui::Point>> VellumControl::PagePointAt(ui::Point inWindow) {
    const auto inControl = ui::WindowToLocal(*this, inWindow);
    if (!inControl || pages.empty()) {
        return std::nullopt;
    }
    // With paging the current page is the one candidate; currentPage can be negative before a
    // load, hence the floor of 0.
    std::optional<size_t> index = static_cast<size_t>(std::max(currentPage, 0));
    if (!enablePaging) {
        // The scroll offset turns a place in the control into one in the strip: Y 200 with the
        // strip scrolled by 1000 is 1200.
        index = FindTappedPage(
            pages, TruncateToInt32(inControl->X + PagesScroller->HorizontalOffset()),
            TruncateToInt32(inControl->Y + PagesScroller->VerticalOffset()), 0, horizontal);
    }
    // A layout scale of zero would make the division below meaningless.
    if (!index || *index >= pages.size() || pages[*index].layoutScale <= 0) {
        return std::nullopt;
    }
    auto const& page = pages[*index];
    // The strip only suggests a page. The image itself decides, so that a point in the margin
    // beside it is refused.
    const auto local = ui::WindowToLocal(*page.image, inWindow);
    if (!local || !ui::Holds(*page.image, *local)) {
        return std::nullopt;
    }
    // At layout scale 1.5 the image point 300, 150 is 200, 100 on the shown page; the turn is then
    // undone.
    const ui::Point shown{local->X / page.layoutScale, local->Y / page.layoutScale};
    return std::pair{uint32_t(*index), page.turn.FromShown(shown, page.pdfPage->Size())};
}

void VellumControl::OnSelectionPointer(SelectionStep step, ui::PointerRoutedEventArgs& args) {
    if (!textSelection_) {
        return;
    }
    const ui::Point inWindow = args.GetPosition(nullptr);
    if (step == SelectionStep::Press) {
        // A press off the pages still clears the old selection, but starts no new one.
        const auto at = PagePointAt(inWindow);
        ClearSelection();
        if (!at) {
            return;
        }
        // Holding the pointer keeps the drag from scrolling: it selects instead.
        if (auto window = OwnerWindow()) {
            window->CapturePointer(PagesScroller, [] { return true; });
        }
        selecting_ = true;
        selectionAnchor_ = at;
        selectionFocus_ = at;
        UpdateSelection();
        return;
    }
    if (!selecting_) {
        return;
    }
    // Off the pages the focus stays at its last place, so a drag released in a margin keeps what
    // it had selected.
    if (const auto at = PagePointAt(inWindow)) {
        selectionFocus_ = at;
        UpdateSelection();
    }
    if (step == SelectionStep::Release) {
        selecting_ = false;
    }
}

void VellumControl::OnKeyDown(ui::KeyRoutedEventArgs& args) {
    // Tests the Control bit alone, so other modifiers held with it don't matter. With nothing
    // selected the key stays unhandled.
    const bool control = (uint32_t(args.Modifiers) & uint32_t(ui::VirtualKeyModifiers::Control));
    if (control && ui::KeyName(args.Key) == "c" && !selection_.Empty()) {
        args.Handled = true;
        FireAndForget(CopySelection(), "vellum: copying the selection");
    }
}

// Null means not read yet. The caller can simply give up, because ReadSelectionText calls
// UpdateSelection when the text is there.
pdf::PdfPageText const* VellumControl::SelectionText(uint32_t pageIndex) {
    if (auto const* known = selectionTexts_.Find(pageIndex)) {
        return known;
    }
    if (selectionTexts_.StartReading(pageIndex)) {
        FireAndForget(ReadSelectionText(pageIndex), "vellum: reading a page's text to select");
    }
    return nullptr;
}

IAsyncAction VellumControl::ReadSelectionText(uint32_t pageIndex) {
    auto self = get_strong<VellumControl>();
    // Keeps the old document alive during the read, so that the comparison below can't be fooled
    // by a new one at the same address.
    const auto document = document_;
    auto reading = ReadPageText(document->GetPage(pageIndex));
    auto text = co_await reading;
    // Another document since: this text is not its page's.
    if (document != document_) {
        selectionTexts_.Abandon(pageIndex);
        co_return;
    }
    selectionTexts_.Keep(pageIndex, std::move(text),
                         selectionFocus_ ? selectionFocus_->first : pageIndex);
    UpdateSelection();
}

// Until the texts of both end pages are known the former selection stays as it is.
void VellumControl::UpdateSelection() {
    if (!selectionAnchor_ || !selectionFocus_ || !document_) {
        return;
    }
    auto const* anchorText = SelectionText(selectionAnchor_->first);
    auto const* focusText = SelectionText(selectionFocus_->first);
    if (!anchorText || !focusText) {
        return;
    }
    // Taken before Set, or pages that have just left the selection would keep their marks.
    const auto before = selection_.Pages();
    selection_.Set({selectionAnchor_->first, CaretAt(*anchorText, selectionAnchor_->second)},
                   {selectionFocus_->first, CaretAt(*focusText, selectionFocus_->second)});
    const auto after = selection_.Pages();
    // Every page that shows a selection, before or now, is marked anew; the pages between
    // the ends are read to be marked whole.
    uint32_t first = UINT32_MAX;
    // These starting values make the loop below run zero times when neither range exists. Ranges 2
    // to 4 before and 3 to 6 after give 2 to 6.
    uint32_t last = 0;
    for (auto const& range : {before, after}) {
        if (range) {
            first = std::min(first, range->first);
            last = std::max(last, range->second);
        }
    }
    for (uint32_t page = first; page <= last && page < pages.size(); ++page) {
        // Limits the reads a long selection starts: one from page index 10 asks here for 10 to 25.
        // The subtraction is unsigned and relies on the test that page is not before the first.
        if (after && page >= after->first && page <= after->second &&
            page - after->first < kMarkedAhead) {
            SelectionText(page);
        }
        ShowMarks(page);
    }
}

void VellumControl::ClearSelection() {
    selecting_ = false;
    selectionAnchor_.reset();
    selectionFocus_.reset();
    // The pages must be noted before the selection is emptied, and their marks redrawn after it.
    const auto shown = selection_.Pages();
    selection_.Clear();
    if (shown) {
        for (uint32_t page = shown->first; page <= shown->second && page < pages.size(); ++page) {
            ShowMarks(page);
        }
    }
}

IAsyncAction VellumControl::CopySelection() {
    auto self = get_strong<VellumControl>();
    const auto range = selection_.Pages();
    if (!range || !document_) {
        co_return;
    }
    const auto document = document_;
    // A copy, because the user may change the selection while pages are being read.
    const TextSelection selection = selection_;
    // Every page of the selection's text, those not read yet read now, one at a time.
    std::map<uint32_t, pdf::PdfPageText> texts;
    // Texts read here stay in the local map and are not added to selectionTexts_.
    for (uint32_t page = range->first; page <= range->second; ++page) {
        if (auto const* kept = selectionTexts_.Find(page)) {
            texts[page] = *kept;
            continue;
        }
        auto reading = ReadPageText(document->GetPage(page));
        texts[page] = co_await reading;
    }
    const std::string copied = selection.Text([&texts](uint32_t page) {
        const auto text = texts.find(page);
        return text != texts.end() ? &text->second : nullptr;
    });
    ui::Clipboard::SetText(copied);
    SendEvent(SelectionMessage(copied));
}

} // namespace Vellum
