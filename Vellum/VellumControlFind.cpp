#include "EventMessages.h"
#include "VellumControl.h"
#include "platform/pdf/pdf_document.h"
#include "platform/ui/image.h"

namespace Vellum {

using namespace platform;

namespace {

// Every match a translucent yellow, the current one a stronger orange, as readers show
// them: the text stays legible through both.
constexpr ui::Color kMatchColor{96, 255, 221, 0};
constexpr ui::Color kCurrentMatchColor{150, 255, 128, 0};
// Selected text a translucent blue, as desktops show a selection.
constexpr ui::Color kSelectionColor{96, 51, 136, 255};

// A box of the page's own (unturned, of size `page`) over the page as shown.
ui::ImageMark Mark(MatchBox const& box, ui::Size page, PageTurn turn, ui::Color color) {
    const auto shown = turn.Shown(page);
    const auto r = turn.ToShown(ui::Rect{box.x, box.y, box.width, box.height}, page);
    return {float(r.X / shown.Width), float(r.Y / shown.Height), float(r.Width / shown.Width),
            float(r.Height / shown.Height), color};
}

} // namespace

IAsyncAction VellumControl::Find(std::u32string text, SearchOptions options) {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    if (!document_) {
        search_.Clear();
        SendEvent(FindCompleteMessage(0));
        co_return;
    }
    search_.Start(document_, TextSearch(text, options),
                  static_cast<uint32_t>(std::max(currentPage, 0)), FindCallbacks());
}

DocumentSearch::Callbacks VellumControl::FindCallbacks() {
    // The search is the control's and ends with it: its callbacks never outlive it.
    return {
        .pageMarksChanged = [this](uint32_t page) { ShowMarks(page); },
        .progress =
            [this](uint32_t searched, uint32_t total, size_t matches) {
                SendEvent(FindProgressMessage(static_cast<int32_t>(searched),
                                              static_cast<int32_t>(total),
                                              static_cast<int32_t>(matches)));
            },
        .complete =
            [this](size_t matches) {
                SendEvent(FindCompleteMessage(static_cast<int32_t>(matches)));
            },
        .current =
            [this](size_t number, uint32_t page, bool moved) {
                if (moved) {
                    if (const auto current = search_.Current(); current) {
                        ScrollIntoView(current->first, current->second);
                    }
                }
                SendEvent(FindCurrentMessage(static_cast<int32_t>(number),
                                             static_cast<int32_t>(page) + 1));
            },
    };
}

IAsyncAction VellumControl::StepFind(bool forward) {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    search_.Step(forward);
}

IAsyncAction VellumControl::ClearFind() {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    search_.Clear();
}

void VellumControl::ShowMarks(uint32_t pageIndex) {
    if (pageIndex >= pages.size()) {
        return;
    }
    auto const& page = pages[pageIndex];
    const auto size = page.pdfPage->Size();
    if (size.Width <= 0 || size.Height <= 0) {
        return;
    }
    const auto found = search_.MarksOn(pageIndex);
    std::vector<ui::ImageMark> marks;
    marks.reserve(found.boxes.size());
    for (size_t i = 0; i < found.boxes.size(); ++i) {
        const bool current = i >= found.currentFirst && i < found.currentEnd;
        marks.push_back(
            Mark(found.boxes[i], size, page.turn, current ? kCurrentMatchColor : kMatchColor));
    }
    if (auto const* text = selectionTexts_.Find(pageIndex)) {
        for (auto const& box : selection_.BoxesOn(pageIndex, *text)) {
            marks.push_back(Mark(box, size, page.turn, kSelectionColor));
        }
    }
    page.image->Marks(std::move(marks));
}

void VellumControl::ScrollIntoView(uint32_t pageIndex, MatchBox box) {
    if (pageIndex >= pages.size()) {
        return;
    }
    if (enablePaging && static_cast<int32_t>(pageIndex) != currentPage) {
        GoToPage(static_cast<int32_t>(pageIndex));
    }
    auto const& page = pages[pageIndex];
    const double s = page.layoutScale;
    const ui::Point origin = PageOrigin(pageIndex);
    const auto shown =
        page.turn.ToShown(ui::Rect{box.x, box.y, box.width, box.height}, page.pdfPage->Size());
    const double x0 = origin.X + shown.X * s;
    const double y0 = origin.Y + shown.Y * s;
    const double x1 = x0 + shown.Width * s;
    const double y1 = y0 + shown.Height * s;
    double h = PagesScroller->HorizontalOffset();
    double v = PagesScroller->VerticalOffset();
    const double width = PagesScroller->ViewportWidth();
    const double height = PagesScroller->ViewportHeight();
    // A match already in view stays where it is; one out of view comes to a third of
    // the way down (or across), where the eye looks next.
    if (x0 < h || x1 > h + width) {
        h = std::max(0.0, x0 - width / 3);
    }
    if (y0 < v || y1 > v + height) {
        v = std::max(0.0, y0 - height / 3);
    }
    ScrollTo(h, v);
}

} // namespace Vellum
