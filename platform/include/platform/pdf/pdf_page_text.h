#pragma once

#include "platform/ui/geometry.h"

#include <string>
#include <vector>

namespace platform::pdf {

// The text of a page in reading order, as the engine extracts it: ligatures written as
// one glyph come out as their letters, runs of white space as single spaces, and each
// line ends with '\n'. `boxes[i]` is where `text[i]` lies, in the page's
// device-independent pixels from its top-left corner; a line's '\n' has the empty box
// at the line's end.
struct PdfPageText {
    std::u32string text;
    std::vector<ui::Rect> boxes;
};

} // namespace platform::pdf
