#pragma once
// A piece of text in one style: what a nested Text element contributes to its paragraph.

#include "platform/ui/geometry.h"
#include "platform/ui/text/font.h"

#include <string>

namespace platform::ui::text {

struct TextSpan {
    // UTF-8; an invalid sequence shows as U+FFFD. "\n" ends a line.
    std::string Text;
    double FontSize = 14;
    FontWeight Weight = FontWeight::Normal;
    ui::Color Color{255, 0, 0, 0};
    bool operator==(TextSpan const&) const = default;
};

} // namespace platform::ui::text
