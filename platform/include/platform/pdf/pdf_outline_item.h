#pragma once

#include "platform/pdf/pdf_destination.h"

#include <string>
#include <vector>

namespace platform::pdf {

// One entry of a document's outline (its table of contents, as a reader's side panel
// shows it): its title in UTF-8, where it leads if that is within the document, the URI
// it names if it leads outside, and its own entries.
struct PdfOutlineItem {
    std::string title;
    std::optional<PdfDestination> destination;
    std::string uri;
    std::vector<PdfOutlineItem> children;
};

} // namespace platform::pdf
