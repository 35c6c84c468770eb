/*
 * Draws laid-out text into small white frames in memory and judges the result by the pixels alone.
 * A test builds a TextLayout, passes it to DrawText with an origin and a clip, then reads the
 * frame back through helpers that reduce it to an ink rectangle, rows, bands or grey pixels. Those
 * helpers take every pixel that is not exactly white as ink, so a frame has to start out white all
 * over. Expected positions come from the layout's own measurements, which ties the drawing to the
 * measuring rather than to fixed glyph shapes. The tests share only constants and these helpers.
 */
#include "platform/ui/text/draw_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

using namespace platform::imaging;
using namespace platform::ui;
using namespace platform::ui::text;

namespace {

// The components run alpha, red, green, blue, so this is opaque black.
constexpr Color kBlack{255, 0, 0, 0};
constexpr Color kWhite{255, 255, 255, 255};

PixelBuffer White(uint32_t width, uint32_t height) {
    PixelBuffer frame{width, height, PixelFormat::Bgrx8, {}};
    // Four bytes a pixel, the fourth included: At reads that byte as alpha, and a pixel equals
    // kWhite only if it is 255 too.
    frame.Bytes.assign(size_t{width} * height * 4, 255);
    return frame;
}

Color At(PixelBuffer const& frame, int32_t x, int32_t y) {
    // Bytes lie blue, green, red, alpha, the reverse of Color's order. Nothing checks the bounds,
    // so x and y must lie within the frame.
    uint8_t const* p = &frame.Bytes[(size_t(y) * frame.Width + size_t(x)) * 4];
    return {p[3], p[2], p[1], p[0]};
}

// The smallest rectangle holding every pixel that is not white.
PixelRect Ink(PixelBuffer const& frame) {
    // The right and bottom edges are exclusive: a single inked pixel at (3, 4) gives {3, 4, 1, 1}.
    // A right edge still at -1 after the scan means that no ink was found, and the result is an
    // empty rectangle.
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int32_t y = 0; y < int32_t(frame.Height); ++y) {
        for (int32_t x = 0; x < int32_t(frame.Width); ++x) {
            if (At(frame, x, y) != kWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left, bottom - top};
}

bool Inside(PixelRect inner, PixelRect outer) {
    // Any part of inner that reaches past outer is cut off by the intersection, which then differs
    // from inner. Touching edges still count as inside.
    return Intersect(inner, outer) == inner;
}

// The measured box at `origin`, grown to whole pixels.
PixelRect Box(TextLayout const& layout, Point origin) {
    // The far edge is rounded up, not the size. From X 20.4, a width of 30.8 ends at 51.2, so the
    // box covers columns 20 to 51, 32 in all; rounding up the width alone would give 31 and lose
    // the last one.
    const auto left = int32_t(std::floor(origin.X));
    const auto top = int32_t(std::floor(origin.Y));
    return {left, top, int32_t(std::ceil(origin.X + layout.Size().Width)) - left,
            int32_t(std::ceil(origin.Y + layout.Size().Height)) - top};
}

} // namespace

TEST(DrawText, HelloIsDarkAndAntiAliasedInsideItsMeasuredBoxOnly) {
    TextLayout layout({{"Hello", 14, FontWeight::Normal, kBlack}});
    // The second origin falls between pixels, so the box must hold for a fractional position as
    // well as a whole one.
    for (Point origin : {Point{10, 10}, Point{20.4, 7.6}}) {
        auto frame = White(120, 50);
        DrawText(layout, origin, {0, 0, 120, 50}, frame);
        const PixelRect box = Box(layout, origin);
        const PixelRect ink = Ink(frame);
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(Inside(ink, box))
            << ink.X << "," << ink.Y << " " << ink.Width << "x" << ink.Height;
        // The ink fills the width, and the height from cap to baseline.
        EXPECT_GE(ink.Width, box.Width - 3);
        EXPECT_GE(ink.Height, 9);
        std::set<uint8_t> levels;
        int dark = 0;
        for (int32_t y = box.Y; y < box.Bottom(); ++y) {
            for (int32_t x = box.X; x < box.Right(); ++x) {
                const Color c = At(frame, x, y);
                // Black blended over white keeps the three channels equal at any coverage, so a
                // tint would show that they were blended differently. It also lets the red channel
                // alone stand for the grey level below.
                EXPECT_TRUE(c.R == c.G && c.G == c.B);
                levels.insert(c.R);
                dark += c.R < 64;
            }
        }
        EXPECT_GT(dark, 40);
        EXPECT_TRUE(levels.contains(0));
        EXPECT_GE(levels.size(), 8u) << "anti-aliased edges have grey levels";
    }
}

TEST(DrawText, TwoSpansDrawWithinTheirMeasuredExtent) {
    TextLayout layout({{"page ", 14, FontWeight::Normal, kBlack},
                       {"12 of 340", 20, FontWeight::Bold, {255, 200, 0, 0}}});
    auto frame = White(200, 60);
    DrawText(layout, {5, 5}, {0, 0, 200, 60}, frame);
    const PixelRect box = Box(layout, {5, 5});
    const PixelRect ink = Ink(frame);
    EXPECT_TRUE(Inside(ink, box));
    EXPECT_GE(ink.Width, box.Width - 3);
    // The bold span is drawn in its own colour.
    bool red = false;
    for (int32_t x = box.X + box.Width / 2; x < box.Right(); ++x) {
        for (int32_t y = box.Y; y < box.Bottom(); ++y) {
            const Color c = At(frame, x, y);
            // Only a pixel the glyph covers completely has the exact colour; an edge blended with
            // white does not match.
            red |= c == Color{255, 200, 0, 0};
        }
    }
    EXPECT_TRUE(red);
}

TEST(DrawText, NothingIsDrawnOutsideTheClip) {
    TextLayout layout({{"Clipped text", 16, FontWeight::Bold, kBlack}});
    // The clip spans columns 30 to 69 and rows 8 to 17, while the text starts at (4, 4), so its
    // beginning must be cut off.
    const PixelRect clip{30, 8, 40, 10};
    auto frame = White(150, 40);
    DrawText(layout, {4, 4}, clip, frame);
    const PixelRect ink = Ink(frame);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Inside(ink, clip));
    // Text hanging out of the frame is cut at its edge.
    auto small = White(20, 10);
    // The clip is far larger than the 20 by 10 frame and the origin is negative, so here the
    // frame's own bounds have to limit the drawing, not the clip.
    DrawText(layout, {-5, -4}, {-100, -100, 400, 400}, small);
    EXPECT_FALSE(Ink(small).IsEmpty());
}

TEST(DrawText, TranslucentAndTransparentColours) {
    struct Case {
        uint8_t alpha;
        uint8_t darkest;
    };
    // A fully covered pixel keeps 255 - alpha of the white: 255 for alpha 0, 127 for 128 and 0 for
    // 255. The large bold H is there to supply such pixels.
    for (auto const& c : std::vector<Case>{{0, 255}, {128, 127}, {255, 0}}) {
        TextLayout layout({{"H", 30, FontWeight::Bold, {c.alpha, 0, 0, 0}}});
        auto frame = White(40, 40);
        DrawText(layout, {2, 2}, {0, 0, 40, 40}, frame);
        uint8_t darkest = 255;
        // Only the blue byte of each pixel is read, which is enough because black over white stays
        // grey.
        for (uint32_t n = 0; n < frame.Bytes.size(); n += 4) {
            darkest = std::min(darkest, frame.Bytes[n]);
        }
        EXPECT_EQ(darkest, c.darkest) << int(c.alpha);
    }
}

namespace {

// The rows inked all along [left, right).
std::vector<int32_t> FullRows(PixelBuffer const& frame, int32_t left, int32_t right) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < int32_t(frame.Height); ++y) {
        bool full = true;
        // Any pixel that is not white counts, however faint. The range must not be empty, or every
        // row would pass as full.
        for (int32_t x = left; x < right && full; ++x) {
            full = At(frame, x, y) != kWhite;
        }
        if (full) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The first row of each band of inked rows, top to bottom.
std::vector<int32_t> BandTops(PixelBuffer const& frame) {
    std::vector<int32_t> tops;
    bool previous = false;
    for (int32_t y = 0; y < int32_t(frame.Height); ++y) {
        bool inked = false;
        for (int32_t x = 0; x < int32_t(frame.Width) && !inked; ++x) {
            inked = At(frame, x, y) != kWhite;
        }
        // A band starts where an inked row follows a blank one, or at row 0. A glyph with a gap
        // between its parts, such as "i", would count as two bands, so callers need letters inked
        // without a break.
        if (inked && !previous) {
            tops.push_back(y);
        }
        previous = inked;
    }
    return tops;
}

} // namespace

TEST(DrawText, UnderlinesAndLineThroughsAreRowsAlongTheText) {
    constexpr Color kRed{255, 255, 0, 0};
    constexpr Color kBlue{255, 0, 0, 255};
    const Point origin{4, 4};
    // The span is a copy whose text and size are overwritten, so a case needs to set only its
    // decoration.
    auto draw = [&](TextSpan span) {
        span.Text = "nnnn";
        span.FontSize = 20;
        TextLayout layout({span});
        auto frame = White(100, 40);
        DrawText(layout, origin, {0, 0, 100, 40}, frame);
        return std::pair{std::move(frame), layout};
    };
    // The undecorated text supplies the width and baseline that the decorated cases are measured
    // against.
    auto const [plain, layout] = draw({});
    // The range stops about a pixel short of the text at both ends, so a partly covered end column
    // cannot keep a row from counting as full.
    const int32_t left = int32_t(origin.X) + 1;
    const int32_t right = int32_t(origin.X + layout.Size().Width) - 1;
    const int32_t baseline = int32_t(origin.Y + layout.Lines()[0].Baseline);
    // "n" has no row inked all along it.
    EXPECT_TRUE(FullRows(plain, left, right).empty());

    struct Case {
        TextSpan span;
        Color ink;
        bool below;
    };
    const Case cases[] = {
        {{.Decoration = TextDecoration::Underline}, kBlack, true},
        {{.Decoration = TextDecoration::Underline, .DecorationColor = kRed}, kRed, true},
        {{.Decoration = TextDecoration::LineThrough, .DecorationColor = kBlue}, kBlue, false},
    };
    for (auto const& c : cases) {
        auto const [frame, drawn] = draw(c.span);
        const auto rows = FullRows(frame, left, right);
        ASSERT_FALSE(rows.empty());
        for (int32_t row : rows) {
            // The equality works both ways: an underline may have no full row above the baseline,
            // and a line-through none on or below it.
            EXPECT_EQ(row >= baseline, c.below) << row << " against " << baseline;
            // The stroke is its own colour all along: under the glyphs below the baseline,
            // over them above it.
            for (int32_t x = left; x < right; ++x) {
                ASSERT_EQ(At(frame, x, row), c.ink) << x << "," << row;
            }
        }
    }
}

TEST(DrawText, ItalicSlantsToTheRight) {
    // The mean column of the ink in the top and bottom quarters of a tall stroke.
    auto lean = [](FontStyle style) {
        TextLayout layout({{.Text = "l", .FontSize = 48, .Style = style}});
        auto frame = White(60, 70);
        DrawText(layout, {10, 5}, {0, 0, 60, 70}, frame);
        const PixelRect ink = Ink(frame);
        auto meanColumn = [&](int32_t top, int32_t bottom) {
            double sum = 0;
            double weight = 0;
            for (int32_t y = top; y < bottom; ++y) {
                for (int32_t x = ink.X; x < ink.Right(); ++x) {
                    // Each pixel weighs as much as it is dark, so softened edges pull the mean by
                    // their coverage and white adds nothing.
                    const double dark = 255 - At(frame, x, y).R;
                    sum += dark * x;
                    weight += dark;
                }
            }
            return sum / weight;
        };
        const int32_t quarter = ink.Height / 4;
        // Positive when the top lies further right than the bottom. The two bands' centres are
        // three quarters of the ink's height apart: for ink 36 rows high that is 27 rows, over
        // which a lean of 5 columns is a slant of about 10 degrees.
        return meanColumn(ink.Y, ink.Y + quarter) -
               meanColumn(ink.Bottom() - quarter, ink.Bottom());
    };
    EXPECT_NEAR(lean(FontStyle::Normal), 0, 0.5);
    EXPECT_GT(lean(FontStyle::Italic), 5);
}

TEST(DrawText, HeavierWeightsDrawMoreInk) {
    auto ink = [](FontWeight weight) {
        TextLayout layout({{.Text = "Hello", .FontSize = 20, .Weight = weight}});
        auto frame = White(120, 40);
        DrawText(layout, {2, 2}, {0, 0, 120, 40}, frame);
        long darkness = 0;
        for (size_t n = 0; n < frame.Bytes.size(); n += 4) {
            // Summing darkness rather than counting pixels lets a stroke thinner than a pixel,
            // drawn in grey, count for less than a black one.
            darkness += 255 - frame.Bytes[n];
        }
        return darkness;
    };
    // If Thin came to 1000, Normal would have to exceed 1500; Bold must likewise exceed Normal by
    // more than a quarter.
    EXPECT_LT(ink(FontWeight::Thin) * 3 / 2, ink(FontWeight::Normal));
    EXPECT_LT(ink(FontWeight::Normal) * 5 / 4, ink(FontWeight::Bold));
}

TEST(DrawText, ALineHeightMovesEachLineDownByItsHeight) {
    auto tops = [](double lineHeight) {
        // "H" is inked from top to bottom without a gap, so each line makes exactly one band. At
        // the largest height, 40, two lines from row 10 end at row 90, within the frame's 100.
        TextLayout layout({{.Text = "H\nH", .LineHeight = lineHeight}});
        auto frame = White(30, 100);
        DrawText(layout, {2, 10}, {0, 0, 30, 100}, frame);
        return BandTops(frame);
    };
    const auto natural = tops(0);
    ASSERT_EQ(natural.size(), 2u);
    // The span sets no size, so its default has to be the 14 asked for here. A line height of 0
    // stands for this natural height.
    const double naturalHeight = Font::Default(FontWeight::Normal)->Metrics(14).LineHeight();
    EXPECT_EQ(natural[1] - natural[0], naturalHeight);
    for (double lineHeight : {24.0, 31.0, 40.0}) {
        SCOPED_TRACE(lineHeight);
        const auto spaced = tops(lineHeight);
        ASSERT_EQ(spaced.size(), 2u);
        EXPECT_EQ(spaced[1] - spaced[0], lineHeight);
        // Centred: half the extra above the first line, rounded down.
        EXPECT_EQ(spaced[0] - natural[0], std::floor((lineHeight - naturalHeight) / 2));
    }
}

namespace {

// The frame's pixels within `area`, row after row.
std::vector<Color> Pixels(PixelBuffer const& frame, PixelRect area) {
    // Row order lets two areas of the same size be compared pixel by pixel wherever they lie. The
    // area must be within the frame.
    std::vector<Color> pixels;
    for (int32_t y = area.Y; y < area.Bottom(); ++y) {
        for (int32_t x = area.X; x < area.Right(); ++x) {
            pixels.push_back(At(frame, x, y));
        }
    }
    return pixels;
}

// Pixels neither white nor black: the edges anti-aliasing softens.
int Greys(PixelBuffer const& frame) {
    int count = 0;
    for (Color c : Pixels(frame, {0, 0, int32_t(frame.Width), int32_t(frame.Height)})) {
        // This works for black text only, since fully covered pixels of any other colour would be
        // counted as well.
        count += c != kWhite && c != kBlack ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(DrawText, AtTwiceTheScaleGlyphsAreRasterisedAtTwiceTheirSizeNotEnlarged) {
    // One glyph: drawn at scale 2 it is the glyph of twice the size, pixel for pixel.
    const TextLayout glyph({{"g", 14, FontWeight::Normal, kBlack}});
    const TextLayout bigGlyph({{"g", 28, FontWeight::Normal, kBlack}});
    auto scaled = White(80, 80);
    DrawText(glyph, {10, 10}, {0, 0, 80, 80}, scaled, 2);
    auto direct = White(80, 80);
    DrawText(bigGlyph, {10, 10}, {0, 0, 80, 80}, direct);
    const PixelRect ink = Ink(scaled);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_EQ(ink.Width, Ink(direct).Width);
    EXPECT_EQ(ink.Height, Ink(direct).Height);
    // Each side is cut to its own ink, so the glyphs must match in shape and shading but not in
    // their place in the frame.
    EXPECT_EQ(Pixels(scaled, ink), Pixels(direct, Ink(direct)));

    // A word at scale 2 has sharper edges than the same word at scale 1 enlarged: its
    // grey pixels line the edges, about twice as many, not four times. Its place and
    // size are the scale-1 layout's, doubled.
    const TextLayout word({{"Hamburgefonstiv", 14, FontWeight::Normal, kBlack}});
    auto single = White(130, 25);
    DrawText(word, {2, 2}, {0, 0, 130, 25}, single);
    auto twice = White(260, 50);
    // The origin and clip are given in the frame's pixels and are not scaled, so the caller
    // doubles them along with the scale.
    DrawText(word, {4, 4}, {0, 0, 260, 50}, twice, 2);
    // With 100 grey pixels at scale 1, sharp edges give about 200 and enlarged pixels 400; the
    // limit of 300 lies between.
    EXPECT_LT(Greys(twice), 3 * Greys(single));
    EXPECT_TRUE(Inside(Ink(twice), {0, 0, 2 * (Box(word, {2, 2}).Right() + 1),
                                    2 * (Box(word, {2, 2}).Bottom() + 1)}));
    // Ink edges snap to whole pixels, and doubling the scale-1 width doubles that rounding too,
    // hence the allowance of a few columns: 100 columns must become more than 194.
    EXPECT_GT(Ink(twice).Width, 2 * Ink(single).Width - 6);
}
