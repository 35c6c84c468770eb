#pragma once
// What a load shows of its document while the page tree is being walked: the first page,
// rendered, at its place in a strip that gives every page the tree claims the first
// page's size. Once the walk has built the real records they take its images over, the
// first page's bitmap with them, and the view keeps the page the reader scrolled to.

#include "PDFPageInfo.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {
class Image;
class UIElement;
} // namespace platform::ui

namespace Vellum {

struct FirstLook {
    explicit FirstLook(PDFPageInfo page) : first(std::move(page)), slots{first.image} {}

    // Page 1's record, on the look's own opening of the file, with its bitmap shown.
    PDFPageInfo first;
    // The strip's images in page order; the first is `first.image`.
    std::vector<std::shared_ptr<platform::ui::Image>> slots;
    // Each slot's length along the strip, margins included.
    double slotLength = 0;
    // What the list showed before, and where its view was: put back when the load fails.
    std::vector<std::shared_ptr<platform::ui::UIElement>> replaced;
    double replacedHorizontalOffset = 0;
    double replacedVerticalOffset = 0;

    // The page at `offset` along the strip and how far into its slot, from 0 to 1.
    std::pair<size_t, double> PlaceAt(double offset) const;
};

} // namespace Vellum
