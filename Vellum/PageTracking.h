#pragma once
// Which page the view is on, and which page a tap hits: pure functions over the laid-out
// page records.

#include "PDFPageInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vellum {

// The current page of a settled view whose window along the scroll axis starts at
// `offset` and is `viewport` long: the first page with any part in the window, unless
// it shows less than half of the window and less than half of itself, in which case
// the page after it (when there is one). With no page in the window, the last page.
// `pages` must not be empty.
size_t FindCurrentPage(std::vector<PDFPageInfo> const& pages, double offset, double viewport,
                       bool horizontal);

// The first page whose extent along the scroll axis, widened past its far edge by
// `tolerance`, holds the tap at content position (x, y); nothing when none does.
std::optional<size_t> FindTappedPage(std::vector<PDFPageInfo> const& pages, int32_t x, int32_t y,
                                     int32_t tolerance, bool horizontal);

} // namespace Vellum
