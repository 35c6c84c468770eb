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

    // Records are looked up anew after every wait: a load may have replaced them, and
    // then the count bounds what is left to do.
    auto renderIfNeeded = [this](size_t index) -> IAsyncAction {
        if (index < pages.size() && pages[index].NeedsRender()) {
            co_await pages[index].Render(pages[index].layoutScale);
        }
    };

    const auto i = static_cast<size_t>(pageIndex);
    co_await renderIfNeeded(i);
    size_t j = i + 1;
    while (j < pages.size() && pages[j].VisibleExtent(windowStart, windowEnd, horizontal) > 0) {
        co_await renderIfNeeded(j);
        ++j;
    }
    co_await renderIfNeeded(j);
    if (i >= 1) {
        co_await renderIfNeeded(i - 1);
    }
    if (i >= 2) {
        co_await renderIfNeeded(i - 2);
    }
}

} // namespace Vellum
