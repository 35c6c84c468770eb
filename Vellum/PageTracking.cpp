/*
 * Both searches walk the pages in index order along the one axis that the strip scrolls on and
 * stop at the first match, so where two pages qualify the earlier one wins.
 */
#include "PageTracking.h"

namespace Vellum {

size_t FindCurrentPage(std::vector<PDFPageInfo> const& pages, double offset, double viewport,
                       bool horizontal) {
    const size_t n = pages.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t visible = pages[i].VisibleExtent(offset, offset + viewport, horizontal);
        if (visible == 0) {
            continue;
        }
        const double extent = horizontal ? pages[i].scaledWidth : pages[i].scaledHeight;
        // In a window of 800, a page of 1000 showing 300 yields to the next (0.375 and 0.3), but a
        // page of 200 showing 150 stays current, as 0.75 of it is visible.
        if (visible / viewport < 0.5 && visible / extent < 0.5 && i + 1 < n) {
            return i + 1;
        }
        return i;
    }
    return n - 1;
}

std::optional<size_t> FindTappedPage(std::vector<PDFPageInfo> const& pages, int32_t x, int32_t y,
                                     int32_t tolerance, bool horizontal) {
    const double at = horizontal ? x : y;
    for (size_t i = 0; i < pages.size(); ++i) {
        auto const& page = pages[i];
        const double start = horizontal ? page.left : page.top;
        const double extent = horizontal ? page.scaledWidth : page.scaledHeight;
        // The tolerance lets a tap just past a page still count for it.
        if (start <= at && at <= start + extent + tolerance) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace Vellum
