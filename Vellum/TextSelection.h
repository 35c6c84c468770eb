#pragma once
// The text a reader selects by dragging across pages: from where the press was to where
// the pointer is, each a caret between two characters of a page's text (pdf_page_text.h),
// found from a point on the page. What lies between, in reading order, is selected: the
// rest of the first page's text, every page between whole, the start of the last.

#include "DocumentSearch.h"
#include "platform/pdf/pdf_page_text.h"
#include "platform/ui/geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vellum {

// A place between two characters of a page's text: before text[index].
struct TextCaret {
    uint32_t page = 0;
    size_t index = 0;
    auto operator<=>(TextCaret const&) const = default;
};

// The caret nearest a point of the page, in its own device-independent pixels: on the line
// the point is level with (else the nearest line), before the character whose middle lies
// past the point. 0 on a page without text.
size_t CaretAt(platform::pdf::PdfPageText const& text, platform::ui::Point point);

class TextSelection {
public:
    // A page's text, or null while it has not been read.
    using TextOf = std::function<platform::pdf::PdfPageText const*(uint32_t page)>;

    void Set(TextCaret anchor, TextCaret focus);
    void Clear() { range_.reset(); }
    bool Empty() const { return !range_ || range_->first == range_->second; }

    // The first and last page the selection touches.
    std::optional<std::pair<uint32_t, uint32_t>> Pages() const;
    // The characters selected on the page, as [first, end) of its text.
    std::pair<size_t, size_t> OnPage(uint32_t page, size_t textSize) const;
    // The boxes that mark it on a page whose text is `text`: one a line.
    std::vector<MatchBox> BoxesOn(uint32_t page, platform::pdf::PdfPageText const& text) const;
    // The selected characters in reading order, lines and pages apart by a line break, in
    // UTF-8, without the break that ends the last line; every page's text must be there.
    std::string Text(TextOf const& textOf) const;

private:
    // Ordered: first ≤ second.
    std::optional<std::pair<TextCaret, TextCaret>> range_;
};

} // namespace Vellum
