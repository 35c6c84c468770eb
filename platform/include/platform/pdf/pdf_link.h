#pragma once

#include "platform/pdf/pdf_destination.h"
#include "platform/ui/geometry.h"

#include <optional>
#include <string>

namespace platform::pdf {

// A link area of a page: where it lies, in the page's device-independent pixels from its
// top-left corner, and what it leads to. An internal link has a destination in this
// document; an external one has the URI it names (http, mailto, a file…), as written.
// A link whose destination lies outside the document is not reported at all.
struct PdfLink {
    ui::Rect bounds;
    std::optional<PdfDestination> destination;
    std::string uri;
};

} // namespace platform::pdf
