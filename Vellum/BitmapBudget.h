#pragma once
// Which pages let go of their bitmaps when the stored bitmaps (previews included)
// outgrow their memory budget: the farthest from the view first, until the others fit.
// A page in view keeps its bitmap whatever it costs: dropping it would blank what the
// user is looking at. A dropped page is rendered again when it comes back into view.

#include "PDFPageInfo.h"

#include <cstddef>
#include <vector>

namespace Vellum {

// Compressed, a text page at scale 1 takes about 100 KB and its preview about 25 KB:
// room for some eighty full pages or three hundred previews, which a person scrolls back
// to at once. A page past them is rendered again when it comes back, in a few
// milliseconds; keeping hundreds of them made a viewer paged through a long manual hold
// more than every other viewer does.
inline constexpr size_t kBitmapBudgetBytes = size_t{8} << 20;

// How far the page's slot lies from the window [windowStart, windowEnd] along the
// scroll axis; 0 when any of it lies inside.
double DistanceFromView(PDFPageInfo const& page, double windowStart, double windowEnd,
                        bool horizontal);

// Of the pages in `held` (indices into `pages` of pages that show a bitmap), those whose
// bitmaps must go for the others to take at most `budget` bytes, farthest first; a fresh
// render in view counts once it has compressed itself.
std::vector<size_t> BitmapsToDrop(std::vector<PDFPageInfo> const& pages,
                                  std::vector<size_t> const& held, double windowStart,
                                  double windowEnd, bool horizontal, size_t budget);

} // namespace Vellum
