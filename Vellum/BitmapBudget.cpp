#include "BitmapBudget.h"

#include <algorithm>

namespace Vellum {

double DistanceFromView(PDFPageInfo const& page, double windowStart, double windowEnd,
                        bool horizontal) {
    const double start = horizontal ? page.left : page.top;
    const double end = start + (horizontal ? page.scaledWidth : page.scaledHeight);
    // For a window from 100 to 300, a slot from 350 to 450 gives max(0, 50, -350) = 50.
    return std::max({0.0, start - windowEnd, windowStart - end});
}

std::vector<size_t> BitmapsToDrop(std::vector<PDFPageInfo> const& pages,
                                  std::vector<size_t> const& held, double windowStart,
                                  double windowEnd, bool horizontal, size_t budget) {
    // A fresh render in view counts once it has compressed itself: counted at its
    // uncompressed size, one page zoomed far would make the budget drop the page rendered
    // beside it. Out of view, a bitmap counts whatever it holds (one whose compression
    // failed would otherwise stay for good).
    const auto bytesOf = [&](size_t index) {
        return DistanceFromView(pages[index], windowStart, windowEnd, horizontal) == 0
                   ? pages[index].StoredBitmapBytes()
                   : pages[index].BitmapBytes();
    };
    size_t used = 0;
    for (const size_t index : held) {
        used += bytesOf(index);
    }
    std::vector<size_t> farthestFirst = held;
    std::stable_sort(farthestFirst.begin(), farthestFirst.end(), [&](size_t a, size_t b) {
        return DistanceFromView(pages[a], windowStart, windowEnd, horizontal) >
               DistanceFromView(pages[b], windowStart, windowEnd, horizontal);
    });
    std::vector<size_t> dropped;
    for (const size_t index : farthestFirst) {
        if (used <= budget ||
            DistanceFromView(pages[index], windowStart, windowEnd, horizontal) == 0) {
            break;
        }
        used -= bytesOf(index);
        dropped.push_back(index);
    }
    return dropped;
}

} // namespace Vellum
