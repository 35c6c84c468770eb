#include "VellumControl.h"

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
        }
    }
}

} // namespace Vellum
