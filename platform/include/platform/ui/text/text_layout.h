#pragma once
// A paragraph of styled spans shaped, broken into lines and positioned: the one object a
// text element measures with and draws from, so the measured size is what is drawn.
//
// Each span is transformed (its case), then shaped on its own (HarfBuzz), in the face its
// family, weight and style match (Font::Match) and its size; its letter spacing follows
// each of its characters. Lines break after a run of spaces, and inside a word only when
// the word alone is wider than a line; "\n" always ends a line. Spaces at the end of a
// line hang past it and count for no width. A line is as high as the tallest face on it
// (ascent + descent + line gap, whole pixels), and its baseline sits at its ascent; where
// spans on it set a line height, it is as high as the largest of those and of the faces'
// own heights of the spans that set none, the faces' line centred in it: the difference is
// split evenly above and below, rounded down to whole pixels above. When
// `numberOfLines` cuts text off, the last kept line takes as much of the remaining text as
// fits before an ellipsis ("…" in the style of the text before it); a width narrower than
// the ellipsis alone still shows the ellipsis.

#include "platform/ui/geometry.h"
#include "platform/ui/text/font.h"
#include "platform/ui/text/text_align.h"
#include "platform/ui/text/text_span.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui::text {

struct PositionedGlyph {
    uint32_t Glyph = 0;
    // The span whose face, size and colour the glyph is drawn in.
    uint32_t Span = 0;
    // The pen position on the baseline, from the top left of the paragraph.
    double X = 0;
    double Y = 0;
    // The byte offset in Text() of the first character the glyph shows; the ellipsis
    // shows none and has kEllipsis.
    uint32_t Cluster = 0;

    static constexpr uint32_t kEllipsis = std::numeric_limits<uint32_t>::max();
};

struct TextLine {
    double X = 0;
    double Top = 0;
    double Baseline = 0;
    double Width = 0;
    double Height = 0;
    // The bytes of Text() the line shows: without the spaces hanging past its end or the
    // "\n" that ends it.
    size_t Begin = 0;
    size_t End = 0;
    // Its glyphs are Glyphs()[FirstGlyph, FirstGlyph + GlyphCount).
    size_t FirstGlyph = 0;
    size_t GlyphCount = 0;
    bool Ellipsis = false;
};

// An underline or a line-through along one span's text on one line, where the span's face
// puts it. It runs under the characters and their letter spacing (and the ellipsis in the
// span's style), not under spaces that hang past the line's end.
struct DecorationStroke {
    uint32_t Span = 0;
    TextDecoration Kind = TextDecoration::Underline;
    // From the top left of the paragraph to the stroke's top left.
    double X = 0;
    double Y = 0;
    double Width = 0;
    // Whole pixels, at least one.
    double Thickness = 1;
};

class TextLayout {
public:
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

    // Fails with E_INVALIDARG for a span whose size Font refuses, and as Font::Default
    // does when a face cannot be loaded. `numberOfLines` 0 keeps every line.
    explicit TextLayout(std::vector<TextSpan> spans, double maxWidth = kUnbounded,
                        TextAlign align = TextAlign::Left, uint32_t numberOfLines = 0);

    // The widest line by the lines' total height; 0 by 0 without text.
    ui::Size Size() const { return size_; }
    std::vector<TextSpan> const& Spans() const { return spans_; }
    Font const& FontOf(uint32_t span) const { return *fonts_[span]; }
    // The spans' text as shown (transformed), one after the other.
    std::string const& Text() const { return text_; }
    // The bytes [first, second) of Text() that span `span` shows.
    std::pair<size_t, size_t> SpanRange(uint32_t span) const {
        return {spanBegin_[span], spanBegin_[span + 1]};
    }
    // Lines aligned within Size().Width.
    std::vector<TextLine> const& Lines() const { return lines_; }
    std::vector<PositionedGlyph> const& Glyphs() const { return glyphs_; }
    bool Truncated() const { return !lines_.empty() && lines_.back().Ellipsis; }
    // Underlines first, then line-throughs, each in the order of the text.
    std::vector<DecorationStroke> const& Decorations() const { return decorations_; }

    // The span whose character (or ellipsis) lies under a point of the paragraph: between
    // its line's top and bottom, from where the character's advance starts to where its
    // letter spacing ends (spaces that hang past the line's end too). None anywhere else:
    // above, below or between the lines' text.
    std::optional<uint32_t> SpanAt(ui::Point point) const;

    // Where a caret before the character at byte `offset` of Text() stands: a rectangle
    // of no width spanning its line. An offset inside a character counts as its start,
    // one inside a ligature is placed in proportion, one past all a line holds, or in text an
    // ellipsis hides, stands at the line's end: after its hanging spaces, or before its
    // ellipsis. Without text, it stands at 0 in a line of the first span's height.
    ui::Rect Caret(size_t offset) const;

private:
    // A boundary between clusters on a line, where a caret can stand.
    struct Stop {
        size_t Offset;
        double X;
    };

    std::vector<TextSpan> spans_;
    std::vector<std::shared_ptr<Font const>> fonts_;
    std::string text_;
    // Where each span's text starts in text_, and its end after the last.
    std::vector<size_t> spanBegin_;
    std::vector<DecorationStroke> decorations_;
    std::vector<TextLine> lines_;
    std::vector<PositionedGlyph> glyphs_;
    // Per line, in order; the last stop of a line is its end.
    std::vector<std::vector<Stop>> stops_;
    ui::Size size_;
};

} // namespace platform::ui::text
