/*
 * Turns points on a page into carets, and a pair of carets into the characters, boxes and UTF-8
 * text between them. Set stores the pair in order, and the queries rely on that. BoxesOn and Text
 * both take their range on a page from OnPage, so the marks and the copied text cover the same
 * characters.
 */
#include "TextSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vellum {

using platform::pdf::PdfPageText;
using platform::ui::Point;

size_t CaretAt(PdfPageText const& text, Point point) {
    // The line: the characters between two line breaks whose boxes span the point's
    // height, else the one nearest it from above or below.
    size_t bestFirst = 0;
    size_t bestEnd = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (size_t first = 0; first < text.text.size();) {
        size_t end = first;
        double top = std::numeric_limits<double>::infinity();
        double bottom = -top;
        for (; end < text.text.size() && text.text[end] != U'\n'; ++end) {
            top = std::min(top, text.boxes[end].Y);
            bottom = std::max(bottom, text.boxes[end].Y + text.boxes[end].Height);
        }
        // An empty line has no boxes to measure, so it is never chosen.
        if (end > first) {
            const double distance =
                point.Y < top ? top - point.Y : (point.Y > bottom ? point.Y - bottom : 0);
            // Strictly less: of two equally near lines, the earlier in the text wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                bestFirst = first;
                bestEnd = end;
            }
        }
        first = end + 1;
    }
    for (size_t i = bestFirst; i < bestEnd; ++i) {
        auto const& box = text.boxes[i];
        // With X 10 and Width 8 the middle is 14: a point at 13 stops here, one at 14 moves on.
        // Boxes without width are passed over.
        if (box.Width > 0 && point.X < box.X + box.Width / 2) {
            return i;
        }
    }
    return bestEnd;
}

void TextSelection::Set(TextCaret anchor, TextCaret focus) {
    // Carets compare by page, then index, so a drag from page 3 back to page 1 is stored as 1 to
    // 3.
    range_ = anchor <= focus ? std::pair{anchor, focus} : std::pair{focus, anchor};
}

std::optional<std::pair<uint32_t, uint32_t>> TextSelection::Pages() const {
    if (Empty()) {
        return std::nullopt;
    }
    return std::pair{range_->first.page, range_->second.page};
}

std::pair<size_t, size_t> TextSelection::OnPage(uint32_t page, size_t textSize) const {
    if (Empty() || page < range_->first.page || page > range_->second.page) {
        return {0, 0};
    }
    const size_t first = page == range_->first.page ? range_->first.index : 0;
    const size_t end = page == range_->second.page ? range_->second.index : textSize;
    // Clamping both ends keeps first ≤ end, so the unsigned end - first in Text cannot wrap.
    return {std::min(first, textSize), std::min(end, textSize)};
}

std::vector<MatchBox> TextSelection::BoxesOn(uint32_t page, PdfPageText const& text) const {
    const auto [first, end] = OnPage(page, text.text.size());
    if (first >= end) {
        return {};
    }
    return DocumentSearch::BoxesOf(text, first, end);
}

std::string TextSelection::Text(TextOf const& textOf) const {
    std::u32string selected;
    if (const auto pages = Pages()) {
        for (uint32_t page = pages->first; page <= pages->second; ++page) {
            PdfPageText const* text = textOf(page);
            if (!text) {
                continue;
            }
            const auto [first, end] = OnPage(page, text->text.size());
            // A page that adds no characters gets no break, and text already ending in one gets no
            // second.
            if (!selected.empty() && selected.back() != U'\n' && first < end) {
                selected.push_back(U'\n');
            }
            selected.append(text->text, first, end - first);
        }
    }
    while (!selected.empty() && selected.back() == U'\n') {
        selected.pop_back();
    }
    return platform::to_string(selected);
}

} // namespace Vellum
