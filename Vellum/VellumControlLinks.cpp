/*
 * Answers requests for the document's outline and title, and handles links under the pointer. A
 * window position is turned into a page and a point on it, and that page's links are searched for
 * the point. Hovering takes links from the store links_, which a background read fills, while
 * following a link reads them on the spot when the store has none. A link then either moves the
 * view to its destination or goes to the script as a URI. The background read ends by checking
 * that the document is still the one it began with.
 */
#include "EventMessages.h"
#include "PageReads.h"
#include "StripGeometry.h"
#include "VellumControl.h"
#include "platform/pdf/pdf_document.h"
#include "platform/react/json.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace Vellum {

using namespace platform;

namespace {

// Calls itself for the children, so the nesting of the result follows that of the outline. Page
// numbers count from 1, which leaves 0 to mean an item without a destination: page index 4 is sent
// as 5.
react::JSValue OutlineValue(std::vector<pdf::PdfOutlineItem> const& items) {
    react::JSValueArray list;
    list.reserve(items.size());
    for (auto const& item : items) {
        list.emplace_back(react::JSValueObject{
            {"title", item.title},
            {"page", item.destination ? int64_t(item.destination->pageIndex) + 1 : int64_t(0)},
            {"children", OutlineValue(item.children)},
        });
    }
    return list;
}

// The link whose area holds the point of the page, or the end.
std::vector<pdf::PdfLink>::const_iterator LinkAt(std::vector<pdf::PdfLink> const& links,
                                                 ui::Point p) {
    // The right and bottom edges are outside: a link at X 10 with width 20 holds 10 but not 30, so
    // two links that touch never both claim a point. Where links overlap, the first in the list
    // wins.
    return std::find_if(links.begin(), links.end(), [p](pdf::PdfLink const& link) {
        auto const& r = link.bounds;
        return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
    });
}

} // namespace

IAsyncAction VellumControl::SendOutline() {
    auto self = get_strong<VellumControl>();
    // The hold lives until the coroutine ends, so it covers both the reading and the event.
    auto hold = co_await stateLock.LockUpgradeable();
    std::vector<pdf::PdfOutlineItem> outline;
    if (document_) {
        auto reading = document_->GetOutlineAsync();
        outline = co_await reading;
    }
    // Sent without a document too, as an empty list, so the script gets an answer either way.
    SendEvent(OutlineMessage(react::ToJson(OutlineValue(outline))));
}

IAsyncAction VellumControl::SendTitle() {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    std::string title;
    if (document_) {
        auto reading = document_->GetTitleAsync();
        title = co_await reading;
    }
    SendEvent(TitleMessage(title));
}

// The result tells whether a link lay at the point, not whether the view moved: a destination
// outside the pages still gives true.
IAsyncOperation<bool> VellumControl::FollowLinkAt(ui::Point inWindow) {
    const auto at = PagePointAt(inWindow);
    if (!at) {
        co_return false;
    }
    std::vector<pdf::PdfLink> links;
    if (auto const* known = LinksOf(at->first)) {
        links = *known;
    } else {
        // These links serve this one call and are not put into links_.
        auto reading = ReadPageLinks(pages[at->first].pdfPage);
        links = co_await reading;
    }
    const auto link = LinkAt(links, at->second);
    if (link == links.end()) {
        co_return false;
    }
    if (link->destination) {
        GoToDestination(*link->destination);
    } else {
        SendEvent(LinkPressedMessage(link->uri));
    }
    co_return true;
}

void VellumControl::OnHover(ui::Point inWindow) {
    // Remembered so that ReadLinks can repeat the test when the links arrive after the pointer has
    // stopped moving.
    hover_ = inWindow;
    const auto at = PagePointAt(inWindow);
    auto const* links = at ? LinksOf(at->first) : nullptr;
    if (auto window = OwnerWindow();
        window && links && LinkAt(*links, at->second) != links->end()) {
        window->PointerCursor(ui::CoreCursorType::Hand);
    }
}

// Null means the links are not known yet, not that the page has none; a page read and found
// without links gives an empty list. The call that finds nothing starts the read, and StartReading
// decides whether one is due, so hovering may call this on each move.
std::vector<pdf::PdfLink> const* VellumControl::LinksOf(uint32_t pageIndex) {
    if (auto const* known = links_.Find(pageIndex)) {
        return known;
    }
    if (pageIndex < pages.size() && links_.StartReading(pageIndex)) {
        FireAndForget(ReadLinks(pageIndex), "vellum: reading a page's links");
    }
    return nullptr;
}

IAsyncAction VellumControl::ReadLinks(uint32_t pageIndex) {
    auto self = get_strong<VellumControl>();
    // Holding the old document keeps its address from being reused, so the comparison after the
    // wait can't mistake a new document for it.
    const auto document = document_;
    auto reading = ReadPageLinks(pages[pageIndex].pdfPage);
    auto links = co_await reading;
    if (document != document_) {
        links_.Abandon(pageIndex);
        co_return;
    }
    links_.Keep(pageIndex, std::move(links), pageIndex);
    // The pointer may be over one of them already.
    if (hover_) {
        OnHover(*hover_);
    }
}

void VellumControl::GoToDestination(pdf::PdfDestination const& destination) {
    const auto index = static_cast<int32_t>(destination.pageIndex);
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) {
        return;
    }
    // The page is switched before its origin is measured and the offsets are worked out.
    if (enablePaging) {
        GoToPage(index);
    }
    auto const& page = pages[destination.pageIndex];
    const ui::Point origin = PageOrigin(destination.pageIndex);
    // Along the strip the view goes to the page's start; across it the present offset stays unless
    // the destination names a coordinate for that axis.
    double h = horizontal ? origin.X : PagesScroller->HorizontalOffset();
    double v = horizontal ? PagesScroller->VerticalOffset() : origin.Y;
    // The named point as shown. What follows it on the page lies to its right and below
    // it; on a turned page that is elsewhere, and the view's other edge goes to the point
    // on that side. A quarter turn makes its left the shown page's height and its top
    // the width.
    const auto shown = page.turn.ToShown(
        ui::Point{destination.left.value_or(0), destination.top.value_or(0)}, page.pdfPage->Size());
    const uint32_t turns = page.turn.quarters % 4;
    const bool across = page.turn.Across();
    // After a quarter turn the page's top decides the horizontal place and its left the vertical
    // one. With origin 20, shown X 300 and layout scale 2 the point is at 620; turned once in a
    // viewport 500 wide, h becomes 120, which puts the point at the right edge.
    if (across ? destination.top : destination.left) {
        h = origin.X + shown.X * page.layoutScale -
            (turns == 1 || turns == 2 ? PagesScroller->ViewportWidth() : 0);
    }
    if (across ? destination.left : destination.top) {
        v = origin.Y + shown.Y * page.layoutScale -
            (turns >= 2 ? PagesScroller->ViewportHeight() : 0);
    }
    // Subtracting the viewport can lead below zero: 20 + 50 * 2 - 500 gives -380, which becomes 0.
    ScrollTo(std::max(0.0, h), std::max(0.0, v));
    if (!enablePaging) {
        SendPageChangedEvent(index + 1, static_cast<int32_t>(pages.size()));
    }
}

// Gives the page's top left corner in the scroller's content, in the units of its offsets.
ui::Point VellumControl::PageOrigin(size_t pageIndex) {
    auto const& page = pages[pageIndex];
    const double m = PageMargin(spacing, scale);
    // Pages are centred across the strip, whose breadth is the widest page's or the
    // view's, whichever is larger.
    const double along = enablePaging ? m : (horizontal ? page.left : page.top) + m;
    // What can be scrolled plus what is in view makes the whole breadth of the content.
    const double breadth = horizontal
                               ? PagesScroller->ScrollableHeight() + PagesScroller->ViewportHeight()
                               : PagesScroller->ScrollableWidth() + PagesScroller->ViewportWidth();
    const double extent = horizontal ? page.scaledHeight : page.scaledWidth;
    // With breadth 1000 and a page 600 wide the page starts at 200. A page 990 wide would start at
    // 5, so a margin of 10 takes over.
    const double across = std::max(m, (breadth - extent) / 2);
    return horizontal ? ui::Point{along, across} : ui::Point{across, along};
}

} // namespace Vellum
