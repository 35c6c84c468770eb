/*
 * Checks how styled spans become lines, positioned glyphs, carets, decoration strokes and hit-test
 * answers. Apart from the test of AlignmentOffset, a test builds a TextLayout from spans, with a
 * width, an alignment and a line limit where it needs them, and reads the finished result.
 * Expected widths and heights mostly come from the helpers, which ask the same layout and font
 * code, so the tests compare relations rather than fixed pixel numbers. Text offsets are bytes
 * into the UTF-8 string that Text() returns, after any transform. The tests share no mutable
 * state.
 */
#include "platform/ui/text/text_layout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform::ui;
using namespace platform::ui::text;

namespace {

// Fills the first four fields of TextSpan by position, so reordering those fields breaks this
// helper. The remaining fields keep their defaults.
TextSpan Span(std::string text, double size = 14, FontWeight weight = FontWeight::Normal) {
    return {std::move(text), size, weight, {255, 0, 0, 0}};
}

// Measured by a layout with no width given, so nothing wraps. Spaces at the end of the text are
// not in the result.
double WidthOf(std::string text, double size = 14, FontWeight weight = FontWeight::Normal) {
    return TextLayout({Span(std::move(text), size, weight)}).Size().Width;
}

// Asks the normal face only. Tests also hold it against bold text, which relies on both weights
// having the same line height at a given size.
double LineHeight(double size = 14) {
    return Font::Default(FontWeight::Normal)->Metrics(size).LineHeight();
}

// Begin and End are byte offsets, End exclusive. Spaces hanging at a wrap and the line break
// itself lie outside the range, so neither shows up in these strings.
std::vector<std::string> LineTexts(TextLayout const& layout) {
    std::vector<std::string> texts;
    for (auto const& line : layout.Lines()) {
        texts.push_back(layout.Text().substr(line.Begin, line.End - line.Begin));
    }
    return texts;
}

// The long word matters: at the narrowest widths used below it has to be broken inside, while
// wider ones break only at spaces.
constexpr char const* kParagraph = "The quick brown fox jumps over the lazy dog while a very long "
                                   "word like incomprehensibilities waits at the end";

} // namespace

TEST(TextLayout, NoTextHasNoSize) {
    // No spans and one empty span must agree: no lines at all, not one empty line. A lone line
    // break, in contrast, gives two.
    for (auto const& spans : {std::vector<TextSpan>{}, std::vector<TextSpan>{Span("")}}) {
        TextLayout layout(spans);
        EXPECT_EQ(layout.Size(), (Size{0, 0}));
        EXPECT_TRUE(layout.Lines().empty());
    }
}

TEST(TextLayout, OneLineIsTheFontsLineHighAndAsWideAsItsAdvances) {
    TextLayout layout({Span("Hello")});
    ASSERT_EQ(layout.Lines().size(), 1u);
    EXPECT_EQ(layout.Size().Height, LineHeight());
    // Loose bounds, 25 to 70 for five characters, catch a wrong scale without depending on the
    // exact advances of the face.
    EXPECT_GT(layout.Size().Width, 5 * 5.0);
    EXPECT_LT(layout.Size().Width, 5 * 14.0);
    EXPECT_EQ(layout.Lines()[0].Baseline, Font::Default(FontWeight::Normal)->Metrics(14).Ascent);
}

TEST(TextLayout, SpansMeasuredTogetherAddUp) {
    TextLayout together({Span("Hello"), Span(", world", 20, FontWeight::Bold)});
    // Compared exactly: no rounding or spacing adjustment may creep in where one span meets the
    // next.
    EXPECT_EQ(together.Size().Width, WidthOf("Hello") + WidthOf(", world", 20, FontWeight::Bold));
    // The taller span sets the line's height.
    EXPECT_EQ(together.Size().Height, LineHeight(20));
    ASSERT_EQ(together.Lines().size(), 1u);
    // A glyph's Span is the index of its span in the constructor's list.
    EXPECT_EQ(together.Glyphs().front().Span, 0u);
    EXPECT_EQ(together.Glyphs().back().Span, 1u);
}

TEST(TextLayout, BoldIsWiderThanNormal) {
    for (std::string text : {"Hello", "page 12 of 340", "Wm"}) {
        EXPECT_GT(WidthOf(text, 14, FontWeight::Bold), WidthOf(text)) << text;
    }
}

TEST(TextLayout, BreaksAtSpacesAndSpacesHang) {
    const double width = WidthOf("one two");
    // One unit of slack lets "one two" fit but not "three" as well. The space after "two" hangs
    // past the line, which is why the measured width below equals that of "one two" exactly.
    TextLayout layout({Span("one two three")}, width + 1);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(layout.Size().Width, width);
    EXPECT_EQ(layout.Size().Height, 2 * LineHeight());
    EXPECT_EQ(layout.Lines()[1].Top, LineHeight());
}

TEST(TextLayout, TheMeasuredWidthHoldsTheSameLines) {
    // A flexbox pass measures with the room it has, then lays out at the measured width.
    for (double room : {40.0, 90.0, 150.0, 333.3}) {
        TextLayout measured({Span(kParagraph)}, room);
        // The widest line now has exactly its own width as room, so a line just as wide as the
        // room must count as fitting. Rounding the measured size down would wrap it again.
        TextLayout again({Span(kParagraph)}, measured.Size().Width);
        EXPECT_EQ(LineTexts(again), LineTexts(measured)) << room;
        EXPECT_EQ(again.Size(), measured.Size()) << room;
    }
}

TEST(TextLayout, AWiderLineNeverGivesMoreLines) {
    // The largest value, so that the first and narrowest layout passes whatever its count.
    size_t previous = SIZE_MAX;
    for (double room = 10; room <= 1500; room += 9) {
        TextLayout layout({Span(kParagraph), Span(" and bold words", 16, FontWeight::Bold)}, room);
        EXPECT_LE(layout.Lines().size(), previous) << room;
        previous = layout.Lines().size();
        // Only a line of one character overflows.
        if (room >= 20) {
            EXPECT_LE(layout.Size().Width, room) << room;
        }
    }
    // The last room tried is 1495 (10 + 165 * 9), wide enough for the whole text on one line.
    EXPECT_EQ(previous, 1u);
}

TEST(TextLayout, AWordLongerThanTheLineIsBrokenInside) {
    const std::string word = "incomprehensibilities";
    TextLayout layout({Span("a " + word + " b")}, 50);
    auto lines = LineTexts(layout);
    // "a" and at least three pieces of the word. Fatal, because front() below needs a line to
    // exist.
    ASSERT_GE(lines.size(), 4u);
    // The word starts on a line of its own, and what is left of it shares the last.
    EXPECT_EQ(lines.front(), "a");
    std::string joined;
    for (size_t n = 1; n < lines.size(); ++n) {
        EXPECT_FALSE(lines[n].empty());
        joined += lines[n];
    }
    // The space before "b" is inside the last line and so survives the joining, while the one
    // after "a" hung at a wrap and is gone. If "b" wrapped to a line of its own, its space would
    // be missing here.
    EXPECT_EQ(joined, word + " b");
    for (auto const& line : layout.Lines()) {
        EXPECT_LE(line.Width, 50);
    }
}

TEST(TextLayout, ALineTooNarrowForOneCharacterStillShowsIt) {
    // Width 1 holds no character, yet each line takes one: two characters give two lines, neither
    // empty nor dropped.
    TextLayout layout({Span("WW")}, 1);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"W", "W"}));
}

TEST(TextLayout, LineBreaksEndLines) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A break always opens a line after it, even an empty one, so the count is the number of
    // breaks plus one: "\n" gives two lines.
    for (auto const& c : std::vector<Case>{{"a\nb", {"a", "b"}},
                                           {"a\n\nb", {"a", "", "b"}},
                                           {"a\n", {"a", ""}},
                                           {"\n", {"", ""}}}) {
        TextLayout layout({Span(c.text)});
        EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
        // Empty lines count at full height: "a\n\nb" is three line heights tall.
        EXPECT_EQ(layout.Size().Height, c.lines.size() * LineHeight()) << c.text;
        for (auto const& glyph : layout.Glyphs()) {
            // Cluster is the byte offset of the character a glyph stands for. A line break must
            // leave no glyph behind.
            EXPECT_NE(layout.Text()[glyph.Cluster], '\n') << c.text;
        }
    }
}

TEST(TextLayout, AlignmentPlacesEachLineWithinTheWidest) {
    struct Case {
        TextAlign align;
        // The share of a line's spare width that goes to its left.
        double fraction;
    };
    for (auto const& c :
         std::vector<Case>{{TextAlign::Left, 0}, {TextAlign::Center, 0.5}, {TextAlign::Right, 1}}) {
        // With no bound there is no box to align in, so the widest line serves as one and itself
        // stays at 0.
        TextLayout layout({Span("a wide first line\nshort")}, TextLayout::kUnbounded, c.align);
        ASSERT_EQ(layout.Lines().size(), 2u);
        auto const& wide = layout.Lines()[0];
        auto const& narrow = layout.Lines()[1];
        EXPECT_EQ(wide.X, 0);
        EXPECT_EQ(wide.Width, layout.Size().Width);
        EXPECT_EQ(narrow.X, c.fraction * (layout.Size().Width - narrow.Width));
        // Glyph positions are relative to the layout and already include the line's X; adding it
        // again when drawing would shift the line twice.
        EXPECT_EQ(layout.Glyphs()[narrow.FirstGlyph].X, narrow.X);
    }
}

TEST(TextLayout, AlignmentOffsetInABox) {
    EXPECT_EQ(AlignmentOffset(TextAlign::Left, 100, 40), 0);
    // Half of the spare 100 - 40 = 60.
    EXPECT_EQ(AlignmentOffset(TextAlign::Center, 100, 40), 30);
    EXPECT_EQ(AlignmentOffset(TextAlign::Right, 100, 40), 60);
    // Not clamped at 0: 30 - 40 = -10, so content too wide for its box sticks out on the left and
    // keeps its right edge in place.
    EXPECT_EQ(AlignmentOffset(TextAlign::Right, 30, 40), -10);
}

TEST(TextLayout, NumberOfLinesEndsTheLastLineWithAnEllipsisThatFits) {
    struct Case {
        std::string text;
        double width;
        uint32_t lines;
        // Empty where the test leaves the exact text open and checks only that it is as long as
        // fits.
        std::string lastShown;
    };
    const uint32_t ellipsisGlyph = Font::Default(FontWeight::Normal)->GlyphFor(U'\u2026');
    // Glyph 0 is a font's missing glyph. Without this check a face lacking the ellipsis would let
    // the comparison below pass as 0 against 0.
    ASSERT_NE(ellipsisGlyph, 0u);
    // Covers cuts in wrapped text, at a line break with room to spare, and inside a word without
    // spaces. In the case as wide as "sec", "first" does not fit: its "t" wraps to the second
    // line, and the ellipsis follows it there.
    for (auto const& c : std::vector<Case>{
             {kParagraph, 120, 2, ""},
             {kParagraph, 120, 1, ""},
             {kParagraph, 200, 3, ""},
             {"first\nsecond\nthird", TextLayout::kUnbounded, 2, "second"},
             {"first\nsecond\nthird", WidthOf("sec"), 2, "t"},
             {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 60, 1, ""},
         }) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        TextLayout layout({Span(c.text)}, c.width, TextAlign::Left, c.lines);
        ASSERT_EQ(layout.Lines().size(), c.lines);
        EXPECT_TRUE(layout.Truncated());
        auto const& last = layout.Lines().back();
        EXPECT_TRUE(last.Ellipsis);
        EXPECT_LE(last.Width, c.width);
        EXPECT_LE(layout.Size().Width, c.width);
        // The ellipsis belongs to its line's glyph range and comes last in it.
        auto const& glyph = layout.Glyphs()[last.FirstGlyph + last.GlyphCount - 1];
        EXPECT_EQ(glyph.Glyph, ellipsisGlyph);
        // The ellipsis stands for no byte of the text, so its cluster is a marker. Code that
        // indexes the text by cluster has to test for it first.
        EXPECT_EQ(glyph.Cluster, PositionedGlyph::kEllipsis);
        const double ellipsisWidth = WidthOf("\u2026");
        EXPECT_NEAR(glyph.X + ellipsisWidth, last.X + last.Width, 1e-9);
        // As much as fits: one more character would not have.
        const std::string shown = layout.Text().substr(last.Begin, last.End - last.Begin);
        if (!c.lastShown.empty()) {
            EXPECT_EQ(shown, c.lastShown);
        }
        // When the line stopped at a line break, no further character could have joined it, so
        // there is nothing to measure.
        if (layout.Text()[last.End] != '\n') {
            // One more byte is one more character only because the texts in the table are ASCII.
            const std::string longer = layout.Text().substr(last.Begin, last.End - last.Begin + 1);
            EXPECT_GT(WidthOf(longer + "\u2026"), c.width);
        }
        EXPECT_EQ(layout.Size().Height, c.lines * LineHeight());
    }
}

TEST(TextLayout, TextThatFitsItsLinesHasNoEllipsis) {
    // The text needs exactly the two lines allowed. Reaching the limit is not truncation; text has
    // to be left over.
    TextLayout layout({Span("one two three")}, WidthOf("one two") + 1, TextAlign::Left, 2);
    EXPECT_EQ(layout.Lines().size(), 2u);
    EXPECT_FALSE(layout.Truncated());
}

TEST(TextLayout, TheEllipsisTakesTheStyleOfTheTextBeforeIt) {
    TextLayout layout(
        {Span("normal "), Span("bold text that goes on and on", 14, FontWeight::Bold)}, 150,
        TextAlign::Left, 1);
    ASSERT_TRUE(layout.Truncated());
    EXPECT_EQ(layout.Glyphs().back().Span, 1u);
    // Glyph numbers belong to a face, so the expected one is looked up in the bold face.
    EXPECT_EQ(layout.Glyphs().back().Glyph, Font::Default(FontWeight::Bold)->GlyphFor(U'\u2026'));
}

TEST(TextLayout, CaretStandsBetweenCharacters) {
    // By bytes: "Hello " is 0 to 5, "w" 6, "ö" 7 and 8, "rld" 9 to 11 and the last space 12, 13 in
    // all.
    TextLayout layout({Span("Hello w\xC3\xB6rld ")});
    EXPECT_EQ(layout.Caret(0), (Rect{0, 0, 0, LineHeight()}));
    EXPECT_DOUBLE_EQ(layout.Caret(1).X, WidthOf("H"));
    EXPECT_DOUBLE_EQ(layout.Caret(5).X, WidthOf("Hello"));
    // Inside the two bytes of "ö": its start.
    EXPECT_DOUBLE_EQ(layout.Caret(8).X, layout.Caret(7).X);
    // After the trailing space, past the measured width; beyond the text, the same.
    const double end = layout.Caret(layout.Text().size()).X;
    EXPECT_GT(end, layout.Size().Width);
    EXPECT_EQ(layout.Caret(layout.Text().size() + 5).X, end);
    double previous = -1;
    // Leaves out 8, which lies inside "ö" and shares the X of 7, so the strict increase would fail
    // there. Starting at -1 lets the caret at X 0 pass.
    for (size_t offset : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}) {
        EXPECT_GT(layout.Caret(offset).X, previous) << offset;
        previous = layout.Caret(offset).X;
    }
}

TEST(TextLayout, CaretOfEmptyTextHasTheLineHeight) {
    // Such a layout has no lines and no size, so the caret's height has to come from the empty
    // span's own font size.
    EXPECT_EQ(TextLayout({Span("", 20)}).Caret(0), (Rect{0, 0, 0, LineHeight(20)}));
}

TEST(TextLayout, CaretOnALaterLine) {
    TextLayout layout({Span("ab\ncd")}, TextLayout::kUnbounded, TextAlign::Right);
    // Offset 4 follows "ab", the break and "c", so the caret is one "c" into the second line.
    // Right alignment makes that line's own X part of the answer.
    const Rect caret = layout.Caret(4);
    EXPECT_EQ(caret.Y, LineHeight());
    EXPECT_DOUBLE_EQ(caret.X, layout.Lines()[1].X + WidthOf("c"));
}

TEST(TextLayout, EachSpanIsShapedInTheFaceItsFamilyWeightAndStyleMatch) {
    struct Case {
        TextSpan span;
        const char* file;
    };
    // A weight needs no file of its own: SemiBold resolves to the bold face. Designated
    // initializers have to follow the order in which TextSpan declares its fields.
    const Case cases[] = {
        {{.Text = "a"}, "DejaVuSans.ttf"},
        {{.Text = "a", .Weight = FontWeight::SemiBold}, "DejaVuSans-Bold.ttf"},
        {{.Text = "a", .Style = FontStyle::Italic}, "DejaVuSans-Oblique.ttf"},
        {{.Text = "a", .Family = "serif"}, "DejaVuSerif.ttf"},
        {{.Text = "a", .Weight = FontWeight::Bold, .Family = "monospace"},
         "DejaVuSansMono-Bold.ttf"},
    };
    for (auto const& c : cases) {
        TextLayout layout({c.span});
        EXPECT_EQ(layout.FontOf(0).Path().filename(), c.file);
    }
    // Each character of a monospaced face advances as far.
    auto mono = [](std::string text) {
        return TextLayout({{.Text = std::move(text), .Family = "monospace"}}).Size().Width;
    };
    EXPECT_EQ(mono("iiii"), mono("WWWW"));
    // The default face is proportional, which shows that the equality above comes from the family
    // asked for.
    EXPECT_NE(WidthOf("iiii"), WidthOf("WWWW"));
}

TEST(TextLayout, TheTextShownIsTransformedAndEachSpanKnowsItsPart) {
    // The second span goes on with the word "hel" began, so its "l" stays small and only "wor"
    // gets a capital. Capitalizing each span by itself would give "HelLo Wor".
    TextLayout layout({{.Text = "hel", .Transform = TextTransform::Capitalize},
                       {.Text = "lo wor", .Transform = TextTransform::Capitalize},
                       {.Text = "stra\xC3\x9F"
                                "e",
                        .Transform = TextTransform::Uppercase}});
    EXPECT_EQ(layout.Text(), "Hello WorSTRASSE");
    // Ranges are half open and count bytes of the text shown, not of the span's source: 3, then 6,
    // then 7 for "STRASSE".
    EXPECT_EQ(layout.SpanRange(0), (std::pair<size_t, size_t>{0, 3}));
    EXPECT_EQ(layout.SpanRange(1), (std::pair<size_t, size_t>{3, 9}));
    EXPECT_EQ(layout.SpanRange(2), (std::pair<size_t, size_t>{9, 16}));
    EXPECT_EQ(layout.Size().Width, WidthOf("Hel") + WidthOf("lo Wor") + WidthOf("STRASSE"));
}

TEST(TextLayout, LetterSpacingFollowsEveryCharacter) {
    const double spacing = 3;
    auto spaced = [&](std::string text, double room = TextLayout::kUnbounded) {
        return TextLayout({{.Text = std::move(text), .LetterSpacing = spacing}}, room);
    };
    // "ö" is two bytes and one character.
    const std::string text = "w\xC3\xB6rd";
    // Four characters take 4 * 3 = 12 more, the last one included. Counting bytes would give 15.
    EXPECT_DOUBLE_EQ(spaced(text).Size().Width, WidthOf(text) + 4 * spacing);
    // Byte 3 is the "r", with two characters before it: 2 * 3 = 6 more than without spacing.
    EXPECT_DOUBLE_EQ(spaced(text).Caret(3).X, TextLayout({Span(text)}).Caret(3).X + 2 * spacing);
    // Tighter, it is narrower.
    TextLayout tight({{.Text = text, .LetterSpacing = -1}});
    EXPECT_DOUBLE_EQ(tight.Size().Width, WidthOf(text) - 4);
    // Lines break by the spaced widths: what fits unspaced does not.
    const double room = WidthOf("one two") + 1;
    EXPECT_EQ(TextLayout({Span("one two three")}, room).Lines().size(), 2u);
    // "one two" grows by far more than the one unit of slack, so each word gets a line of its own.
    EXPECT_EQ(spaced("one two three", room).Lines().size(), 3u);
}

TEST(TextLayout, ALineHeightMakesLinesThatTallWithTheirTextCentred) {
    auto const metrics = Font::Default(FontWeight::Normal)->Metrics(14);
    const double natural = metrics.LineHeight();
    // 30 and 31 halve to values half a unit apart, so the floor below acts on at least one of
    // them.
    for (double height : {30.0, 31.0, natural, 10.0}) {
        SCOPED_TRACE(height);
        TextLayout layout({{.Text = "ab\ncd", .LineHeight = height}});
        ASSERT_EQ(layout.Lines().size(), 2u);
        EXPECT_EQ(layout.Size().Height, 2 * height);
        EXPECT_EQ(layout.Lines()[1].Top, height);
        // With a natural height of 17, a height of 30 would put 6 above the text (6.5 rounded
        // down) and a height of 10 would put -4 there (from -3.5), moving the text up past the
        // line's top.
        const double above = std::floor((height - natural) / 2);
        EXPECT_EQ(layout.Lines()[0].Baseline, above + metrics.Ascent);
        EXPECT_EQ(layout.Lines()[1].Baseline, height + above + metrics.Ascent);
        // Offset 3 is the "c" on the second line. The caret fills the line's set height, not just
        // the face's.
        EXPECT_EQ(layout.Caret(3).Height, height);
    }
    // A line is as tall as the tallest of its spans: one setting no height counts its face's.
    TextLayout mixed({{.Text = "a", .LineHeight = 8},
                      Span("b", 20),
                      Span("\nc"),
                      {.Text = "\nd", .LineHeight = 40}});
    ASSERT_EQ(mixed.Lines().size(), 3u);
    EXPECT_EQ(mixed.Lines()[0].Height, LineHeight(20));
    // The break that ends this line belongs to the span set to 40, yet it does not raise the line:
    // only the text after the break gets that height.
    EXPECT_EQ(mixed.Lines()[1].Height, LineHeight());
    EXPECT_EQ(mixed.Lines()[2].Height, 40);
    // Without text, a caret is as tall as the line would be.
    EXPECT_EQ(TextLayout({{.Text = "", .LineHeight = 25}}).Caret(0).Height, 25);
}

TEST(TextLayout, DecorationsRunAlongEachSpansTextOnEachLine) {
    auto const metrics = Font::Default(FontWeight::Normal)->Metrics(14);
    const auto both = TextDecoration::Underline | TextDecoration::LineThrough;
    // Plain text, then underlined and struck-through text that wraps after "two ".
    TextLayout layout({Span("one "), {.Text = "two three ", .Decoration = both}},
                      WidthOf("one two") + 1);
    ASSERT_EQ(layout.Lines().size(), 2u);
    auto const& strokes = layout.Decorations();
    // One stroke for each kind on each line the decorated span touches, 2 * 2. The plain span adds
    // none.
    ASSERT_EQ(strokes.size(), 4u);
    // Underlines first, each line in turn; then line-throughs.
    const TextDecoration kinds[] = {TextDecoration::Underline, TextDecoration::Underline,
                                    TextDecoration::LineThrough, TextDecoration::LineThrough};
    for (size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        auto const& stroke = strokes[n];
        // Within each kind the strokes go line by line, so even entries lie on the first line and
        // odd ones on the second.
        auto const& line = layout.Lines()[n % 2];
        EXPECT_EQ(stroke.Span, 1u);
        EXPECT_EQ(stroke.Kind, kinds[n]);
        EXPECT_GE(stroke.Thickness, 1);
        // A whole number of units, at least one, even where the face's own value would come out
        // thinner.
        EXPECT_EQ(stroke.Thickness, std::round(stroke.Thickness));
        // Not under the spaces hanging past each line's end.
        EXPECT_DOUBLE_EQ(stroke.X, n % 2 == 0 ? layout.Caret(4).X : 0);
        EXPECT_DOUBLE_EQ(stroke.X + stroke.Width, line.X + line.Width);
        // The underline below the baseline, within the line; the line-through above it.
        const double middle = stroke.Y + stroke.Thickness / 2;
        if (stroke.Kind == TextDecoration::Underline) {
            EXPECT_GT(middle, line.Baseline);
            EXPECT_LE(stroke.Y + stroke.Thickness, line.Baseline + metrics.Descent);
        } else {
            // The line-through's middle has to fall in a band from just above the baseline to
            // about half the ascent.
            EXPECT_LT(middle, line.Baseline - 1);
            EXPECT_GT(middle, line.Baseline - metrics.Ascent / 2 - 1);
        }
    }
    // An ellipsis in an underlined span's style is underlined too, to the line's end.
    TextLayout cut({{.Text = kParagraph, .Decoration = TextDecoration::Underline}}, 100,
                   TextAlign::Left, 1);
    ASSERT_TRUE(cut.Truncated());
    // The text and the ellipsis each have a stroke, the ellipsis last. The line is left-aligned at
    // 0, so its width is also its right end.
    ASSERT_EQ(cut.Decorations().size(), 2u);
    EXPECT_DOUBLE_EQ(cut.Decorations()[1].X + cut.Decorations()[1].Width, cut.Lines()[0].Width);
}

TEST(TextLayout, SpanAtFindsTheSpanUnderAPoint) {
    // "ab" "cd" on the first line, "ef" on the second (after a line break of span 2).
    TextLayout layout({Span("ab"), Span("cd", 20), Span("\nef")}, TextLayout::kUnbounded,
                      TextAlign::Center);
    auto const& first = layout.Lines()[0];
    auto const& second = layout.Lines()[1];
    const double ab = WidthOf("ab");
    struct Case {
        const char* where;
        Point at;
        std::optional<uint32_t> span;
    };
    // Points on an edge settle who owns it: X at the end of "ab" already belongs to "c", and Y
    // equal to the layout's height is outside. A span is hit over the full height of its line,
    // even where a taller neighbour sets that height.
    const Case cases[] = {
        {"on a", {first.X + 1, first.Top + 1}, 0},
        {"on b's last pixel", {first.X + ab - 0.01, first.Baseline}, 0},
        {"on c", {first.X + ab, first.Baseline}, 1},
        {"on f", {second.X + second.Width - 1, second.Top + 1}, 2},
        {"left of the centred line", {second.X - 1, second.Top + 1}, std::nullopt},
        {"past its end", {second.X + second.Width + 1, second.Top + 1}, std::nullopt},
        {"above the text", {first.X + 1, -1}, std::nullopt},
        {"below it", {second.X + 1, layout.Size().Height}, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(layout.SpanAt(c.at), c.span) << c.where;
    }
    // The ellipsis counts for the span whose style it has.
    TextLayout cut({Span("short "), Span(kParagraph, 14, FontWeight::Bold)}, 150, TextAlign::Left,
                   1);
    auto const& line = cut.Lines()[0];
    ASSERT_TRUE(line.Ellipsis);
    // One unit inside the line's right end, which is on the ellipsis.
    EXPECT_EQ(cut.SpanAt({line.X + line.Width - 1, 5}), 1u);
}
