#include "EventMessages.h"
#include "StripGeometry.h"
#include "VellumControl.h"
#include "platform/log.h"
#include "platform/pdf/pdf_document.h"
#include "platform/react/json.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace Vellum {

using namespace platform;

namespace {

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

bool Contains(ui::Rect const& r, ui::Point p) {
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

} // namespace

IAsyncAction VellumControl::SendOutline() {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    std::vector<pdf::PdfOutlineItem> outline;
    if (document_) {
        auto reading = document_->GetOutlineAsync();
        outline = co_await reading;
    }
    SendEvent(OutlineMessage(react::ToJson(OutlineValue(outline))));
}

IAsyncOperation<bool> VellumControl::FollowLinkAt(size_t pageIndex, ui::Point inWindow) {
    if (enablePaging) {
        pageIndex = static_cast<size_t>(currentPage);
    }
    if (pageIndex >= pages.size() || pages[pageIndex].layoutScale <= 0) {
        co_return false;
    }
    const auto local = ui::WindowToLocal(*pages[pageIndex].image, inWindow);
    if (!local || !ui::Holds(*pages[pageIndex].image, *local)) {
        co_return false;
    }
    const double layoutScale = pages[pageIndex].layoutScale;
    const ui::Point onPage{local->X / layoutScale, local->Y / layoutScale};
    std::vector<pdf::PdfLink> links;
    if (auto const* known = LinksOf(uint32_t(pageIndex))) {
        links = *known;
    } else {
        auto reading = pages[pageIndex].pdfPage->GetLinksAsync();
        try {
            links = co_await reading;
        } catch (hresult_error const& error) {
            log::Info("vellum: the links of page " + std::to_string(pageIndex + 1) +
                      " cannot be read: " + to_string(error.message()));
            co_return false;
        }
    }
    for (auto const& link : links) {
        if (!Contains(link.bounds, onPage)) {
            continue;
        }
        if (link.destination) {
            GoToDestination(*link.destination);
        } else {
            SendEvent(LinkPressedMessage(link.uri));
        }
        co_return true;
    }
    co_return false;
}

void VellumControl::OnHover(ui::Point inWindow) {
    hover_ = inWindow;
    const auto at = PagePointAt(inWindow);
    if (!at) {
        return;
    }
    auto const* links = LinksOf(at->first);
    auto window = OwnerWindow();
    if (!links || !window) {
        return;
    }
    for (auto const& link : *links) {
        if (Contains(link.bounds, at->second)) {
            window->PointerCursor(ui::CoreCursorType::Hand);
            return;
        }
    }
}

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
    const auto document = document_;
    std::vector<pdf::PdfLink> links;
    try {
        auto reading = pages[pageIndex].pdfPage->GetLinksAsync();
        links = co_await reading;
    } catch (hresult_error const& error) {
        // A page whose links cannot be read has none to follow.
        log::Info("vellum: the links of page " + std::to_string(pageIndex + 1) +
                  " cannot be read: " + to_string(error.message()));
    }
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
    if (enablePaging) {
        GoToPage(index);
    }
    auto const& page = pages[destination.pageIndex];
    const ui::Point origin = PageOrigin(destination.pageIndex);
    double h = horizontal ? origin.X : PagesScroller->HorizontalOffset();
    double v = horizontal ? PagesScroller->VerticalOffset() : origin.Y;
    if (destination.left) {
        h = origin.X + *destination.left * page.layoutScale;
    }
    if (destination.top) {
        v = origin.Y + *destination.top * page.layoutScale;
    }
    ScrollTo(std::max(0.0, h), std::max(0.0, v));
    if (!enablePaging) {
        SendPageChangedEvent(index + 1, static_cast<int32_t>(pages.size()));
    }
}

ui::Point VellumControl::PageOrigin(size_t pageIndex) {
    auto const& page = pages[pageIndex];
    const double m = PageMargin(spacing, scale);
    // Pages are centred across the strip, whose breadth is the widest page's or the
    // view's, whichever is larger.
    const double along = enablePaging ? m : (horizontal ? page.left : page.top) + m;
    const double breadth = horizontal
                               ? PagesScroller->ScrollableHeight() + PagesScroller->ViewportHeight()
                               : PagesScroller->ScrollableWidth() + PagesScroller->ViewportWidth();
    const double extent = horizontal ? page.scaledHeight : page.scaledWidth;
    const double across = std::max(m, (breadth - extent) / 2);
    return horizontal ? ui::Point{along, across} : ui::Point{across, along};
}

} // namespace Vellum
