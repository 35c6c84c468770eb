#include "VellumControl.h"

#include <algorithm>

namespace Vellum {

using namespace platform;

IAsyncAction VellumControl::RenderVisiblePages(int32_t pageIndex) {
    auto self = get_strong<VellumControl>();
    const double windowStart =
        horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
    const double length =
        horizontal ? PagesScroller->ViewportWidth() : PagesScroller->ViewportHeight();
    const double windowEnd = windowStart + length;

    auto order = RenderQueue::VisibleOrder(pages, static_cast<size_t>(pageIndex), windowStart,
                                           windowEnd, horizontal);
    // The page and the run after it that share the window are what the reader sees.
    size_t onScreen = 1;
    while (onScreen < order.size() && order[onScreen] < pages.size() &&
           pages[order[onScreen]].VisibleExtent(windowStart, windowEnd, horizontal) > 0) {
        ++onScreen;
    }
    auto rendering = renders_.RenderInOrder(std::move(order), onScreen);
    co_await rendering;
}

bool VellumControl::KeepBitmapsWithinBudget(size_t shownPage) {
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
    std::erase_if(pagesWithBitmaps_, [this](size_t index) {
        return index >= pages.size() || pages[index].BitmapBytes() == 0;
    });
    return dropped.empty();
}

} // namespace Vellum
