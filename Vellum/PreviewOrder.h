#pragma once
// Which pages get a preview after a load, and in what order: the pages nearest the
// current one, alternately after and before it, at most `reach` of them. A preview
// of every page would cost a render for each of a million pages; the budget for stored
// bitmaps may end the pass sooner.

#include <cstddef>
#include <vector>

namespace Vellum {

// About a second of rendering for plain pages, and more pages than a scroll passes
// through before the view's own renders take over.
inline constexpr size_t kPreviewReach = 1000;

inline std::vector<size_t> PreviewOrder(size_t current, size_t pageCount, size_t reach) {
    std::vector<size_t> order;
    if (current >= pageCount) {
        return order;
    }
    order.push_back(current);
    for (size_t step = 1; order.size() < reach && (current + step < pageCount || step <= current);
         ++step) {
        if (current + step < pageCount) {
            order.push_back(current + step);
        }
        if (step <= current && order.size() < reach) {
            order.push_back(current - step);
        }
    }
    return order;
}

} // namespace Vellum
