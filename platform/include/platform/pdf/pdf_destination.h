#pragma once

#include <cstdint>
#include <optional>

namespace platform::pdf {

// A place in the document that a link or an outline entry leads to: a page and, where
// the destination names them, the point on it to bring into view, in the page's
// device-independent pixels from its top-left corner (the same space as
// PdfPage::Size). A destination that fits the whole page names neither; one that fits
// the page's width names only the top.
struct PdfDestination {
    uint32_t pageIndex = 0;
    std::optional<double> left;
    std::optional<double> top;
    bool operator==(PdfDestination const&) const = default;
};

} // namespace platform::pdf
