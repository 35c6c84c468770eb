#pragma once
// A piece of text in one style: what a nested Text element contributes to its paragraph.

#include "platform/ui/geometry.h"
#include "platform/ui/text/font.h"
#include "platform/ui/text/text_transform.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::ui::text {

// Lines drawn along the text, one flag each.
enum class TextDecoration : uint8_t { None = 0, Underline = 1, LineThrough = 2 };

constexpr TextDecoration operator|(TextDecoration a, TextDecoration b) {
    return TextDecoration(uint8_t(a) | uint8_t(b));
}
constexpr bool Has(TextDecoration set, TextDecoration flag) {
    return (uint8_t(set) & uint8_t(flag)) != 0;
}

// Every member has its initializer, so that a span may be written with only what it sets.
struct TextSpan {
    // UTF-8; an invalid sequence shows as U+FFFD. "\n" ends a line.
    std::string Text{};
    double FontSize = 14;
    FontWeight Weight = FontWeight::Normal;
    ui::Color Color{255, 0, 0, 0};
    FontStyle Style = FontStyle::Normal;
    // As Font::Match takes it; empty: DejaVu Sans.
    std::string Family{};
    // How tall each line the span is on is at least, its text centred in it; 0: as tall
    // as the face's own line.
    double LineHeight = 0;
    // Added to the advance after each character, in pixels (less than 0 draws closer).
    double LetterSpacing = 0;
    TextDecoration Decoration = TextDecoration::None;
    // The colour of the decoration; none: the text's.
    std::optional<ui::Color> DecorationColor{};
    // Applied to Text before it is shaped.
    TextTransform Transform = TextTransform::None;
    bool operator==(TextSpan const&) const = default;
};

} // namespace platform::ui::text
