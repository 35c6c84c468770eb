/*
 * Decides which pages to render, in what order and how much of them, and which bitmaps to give up
 * afterwards. The scroller's offset and viewport form a window along the strip; pages inside it
 * come first, and a page that still shows an outdated bitmap may have just its visible rectangle
 * rendered ahead. The budget step works on pagesWithBitmaps_, the list of page indexes that may
 * hold a bitmap, and brings it up to date after dropping some.
 */
#include "VellumControl.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

namespace Vellum {

using namespace platform;

IAsyncAction VellumControl::RenderVisiblePages(int32_t pageIndex) {
    auto self = get_strong<VellumControl>();
    // A zoom lays the pages out on the next turn. Where the page shows an older bitmap,
    // what of it is on screen may be rendered first, and that needs its place.
    if (const auto window = OwnerWindow();
        window && window->LayoutPending() && static_cast<size_t>(pageIndex) < pages.size() &&
        pages[pageIndex].image->Source() && pages[pageIndex].NeedsRender()) {
        auto laidOut = NextTurn();
        co_await laidOut;
        // The pages may have been replaced during the turn, so the index is tested again before
        // use.
        if (static_cast<size_t>(pageIndex) >= pages.size()) {
            co_return;
        }
    }
    // Measured after the wait, since the new layout may have moved the view.
    const double windowStart =
        horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
    const double length =
        horizontal ? PagesScroller->ViewportWidth() : PagesScroller->ViewportHeight();
    const double windowEnd = windowStart + length;

    auto order = RenderQueue::VisibleOrder(pages, static_cast<size_t>(pageIndex), windowStart,
                                           windowEnd, horizontal);
    // The page and the run after it that share the window are what the reader sees.
    size_t onScreen = 1;
    // The count starts at 1 because the first entry is taken as seen without a test, and it stops
    // at the first page outside the window. For the order 3, 4, 2 with page 4 in view and page 2
    // not, it ends at 2.
    while (onScreen < order.size() && order[onScreen] < pages.size() &&
           pages[order[onScreen]].VisibleExtent(windowStart, windowEnd, horizontal) > 0) {
        ++onScreen;
    }
    RenderQueue::Parts parts;
    // Entry k of parts belongs to entry k of order, so a page without a part still gets an empty
    // one to keep the two in step.
    for (size_t k = 0; k < onScreen; ++k) {
        parts.push_back(order[k] < pages.size() ? OnScreenPart(pages[order[k]]) : std::nullopt);
    }
    auto rendering = renders_.RenderInOrder(std::move(order), onScreen, std::move(parts));
    co_await rendering;
}

// Returns the visible rectangle in pixels of the page's full bitmap, or nothing when the place is
// uncertain or the part would save too little.
std::optional<imaging::PixelRect> VellumControl::OnScreenPart(PDFPageInfo const& page) const {
    const auto window = OwnerWindow();
    const auto laidOut = page.image->RenderSize();
    // Where the layout is not yet the page's, its place on screen is not known.
    if (!page.image->Source() || !page.NeedsRender() || !window || window->LayoutPending() ||
        laidOut.Width != page.scaledWidth || laidOut.Height != page.scaledHeight) {
        return std::nullopt;
    }
    const auto whole = RenderQueue::BitmapSize(page, page.BitmapScale());
    // If the limits would change the size, pixels counted against the full size would not match
    // the bitmap.
    if (imaging::FitWithinBitmapLimits(whole) != whole) {
        return std::nullopt;
    }
    // The viewport's corners in the window, then on the page.
    const auto origin = ui::WindowToLocal(*PagesScroller, {0, 0});
    if (!origin) {
        return std::nullopt;
    }
    // The window's corner seen from the scroller is the scroller's own place negated: a scroller
    // 80 below the window's top gives Y -80, and so a top of 80.
    const ui::Point topLeft{-origin->X, -origin->Y};
    const ui::Point bottomRight{topLeft.X + PagesScroller->ViewportWidth(),
                                topLeft.Y + PagesScroller->ViewportHeight()};
    const auto from = ui::WindowToLocal(*page.image, topLeft);
    const auto to = ui::WindowToLocal(*page.image, bottomRight);
    if (!from || !to) {
        return std::nullopt;
    }
    // Rounds outwards so that partly visible pixels are included. At 100.3 of a length of 400
    // shown by 800 pixels, x is 200.6: 200 for a left edge, 201 for a right one. The clamp cuts
    // off what lies beyond the page.
    const auto pixel = [](double at, double length, uint32_t pixels, bool up) {
        const double x = std::clamp(at, 0.0, length) * pixels / length;
        return static_cast<int32_t>(up ? std::ceil(x) : std::floor(x));
    };
    const int32_t left = pixel(std::min(from->X, to->X), laidOut.Width, whole.Width, false);
    const int32_t top = pixel(std::min(from->Y, to->Y), laidOut.Height, whole.Height, false);
    const int32_t right = pixel(std::max(from->X, to->X), laidOut.Width, whole.Width, true);
    const int32_t bottom = pixel(std::max(from->Y, to->Y), laidOut.Height, whole.Height, true);
    const imaging::PixelRect part{left, top, right - left, bottom - top};
    // A part larger than half the page is not worth a separate step. Of 1000 by 2000 pixels, a
    // part 900 high passes and one 1100 high does not. The products are taken in 64 bits, as large
    // bitmaps would overflow 32.
    if (part.IsEmpty() ||
        2 * uint64_t(part.Width) * uint64_t(part.Height) > uint64_t(whole.Width) * whole.Height) {
        return std::nullopt;
    }
    return part;
}

// Returns true when nothing had to be dropped.
bool VellumControl::KeepBitmapsWithinBudget(size_t shownPage) {
    // The search keeps a page from being listed twice.
    if (shownPage < pages.size() && pages[shownPage].BitmapBytes() > 0 &&
        std::find(pagesWithBitmaps_.begin(), pagesWithBitmaps_.end(), shownPage) ==
            pagesWithBitmaps_.end()) {
        pagesWithBitmaps_.push_back(shownPage);
    }
    // The window along the strip; paging shows the current page alone.
    double windowStart =
        horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
    double windowEnd = windowStart + (horizontal ? PagesScroller->ViewportWidth()
                                                 : PagesScroller->ViewportHeight());
    if (enablePaging && currentPage >= 0 && static_cast<size_t>(currentPage) < pages.size()) {
        auto const& page = pages[currentPage];
        windowStart = horizontal ? page.left : page.top;
        windowEnd = windowStart + (horizontal ? page.scaledWidth : page.scaledHeight);
    }
    const auto dropped =
        BitmapsToDrop(pages, pagesWithBitmaps_, windowStart, windowEnd, horizontal, bitmapBudget_);
    for (const size_t index : dropped) {
        pages[index].DropBitmap();
    }
    // Must follow the drops, as it recognises a dropped page by its zero bytes. It also removes
    // indexes past the end, left from a longer document.
    std::erase_if(pagesWithBitmaps_, [this](size_t index) {
        return index >= pages.size() || pages[index].BitmapBytes() == 0;
    });
    return dropped.empty();
}

} // namespace Vellum
