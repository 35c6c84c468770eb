#pragma once
// Where the lines of a paragraph sit across its width.

#include <cstdint>

namespace platform::ui::text {

enum class TextAlign : uint8_t { Left = 0, Center = 1, Right = 2 };

// How far a line of `lineWidth` moves right inside `boxWidth`. A box narrower than the
// line moves it left for center and right, as the line overflows on the side it aligns
// away from.
inline double AlignmentOffset(TextAlign align, double boxWidth, double lineWidth) {
    switch (align) {
    case TextAlign::Center:
        return (boxWidth - lineWidth) / 2;
    case TextAlign::Right:
        return boxWidth - lineWidth;
    case TextAlign::Left:
        break;
    }
    return 0;
}

} // namespace platform::ui::text
