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

    // The page itself, the visible run after it, one page of look-ahead, then the two
    // pages before it.
    const auto i = static_cast<size_t>(pageIndex);
    std::vector<size_t> order{i};
    size_t j = i + 1;
    while (j < pages.size() && pages[j].VisibleExtent(windowStart, windowEnd, horizontal) > 0) {
        order.push_back(j++);
    }
    order.push_back(j);
    if (i >= 1) {
        order.push_back(i - 1);
    }
    if (i >= 2) {
        order.push_back(i - 2);
    }

    // One render at a time. Records are looked up anew after every wait: a load may
    // have replaced them meanwhile.
    for (const size_t index : order) {
        if (index < pages.size() && pages[index].NeedsRender()) {
            auto rendering = pages[index].Render(pages[index].layoutScale);
            co_await rendering;
            KeepBitmapsWithinBudget(index);
        }
    }
}

bool VellumControl::KeepBitmapsWithinBudget(size_t shownPage) {
    if (shownPage < pages.size() && pages[shownPage].BitmapBytes() > 0 &&
        std::find(pagesWithBitmaps.begin(), pagesWithBitmaps.end(), shownPage) ==
            pagesWithBitmaps.end()) {
        pagesWithBitmaps.push_back(shownPage);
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
        BitmapsToDrop(pages, pagesWithBitmaps, windowStart, windowEnd, horizontal, bitmapBudget);
    for (const size_t index : dropped) {
        pages[index].DropBitmap();
    }
    std::erase_if(pagesWithBitmaps, [this](size_t index) {
        return index >= pages.size() || pages[index].BitmapBytes() == 0;
    });
    return dropped.empty();
}

} // namespace Vellum
