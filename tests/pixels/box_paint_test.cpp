// The script's boxes on screen: a box draws its background, its border (a width and a
// colour for each side, a radius for each corner, solid, dashed or dotted); it draws the same
// whichever part of it a frame asks for, onto an opaque frame or a transparent layer; and a box is
// painted only where its children do not hide it wholly.

#include "platform/dispatcher.h"
#include "platform/imaging/blend.h"
#include "platform/react/core/box_look.h"
#include "platform/react/core/react_view.h"
#include "platform/ui/compositor.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using namespace platform::ui;
using platform::react::JSValue;
using platform::react::core::BorderStyle;
using platform::react::core::BoxLook;
using platform::react::core::CornerRadii;
using platform::react::core::ReactView;
using platform::react::core::SideColors;

namespace {

// Colours are listed alpha, red, green, blue. These are all opaque, so they can be compared
// directly with what At returns, whose alpha is 255 whatever the frame holds.
constexpr Color kRed{255, 220, 0, 0};
constexpr Color kBlue{255, 0, 0, 200};
constexpr Color kGreen{255, 0, 160, 0};
constexpr Color kYellow{255, 230, 200, 0};
constexpr Color kBlack{255, 0, 0, 0};
constexpr Color kWhite{255, 255, 255, 255};

// Reads one pixel of a tightly packed frame, Width * 4 bytes to a row, with blue first in memory
// and red third. The fourth byte is ignored and alpha is reported as 255, so this suits opaque
// frames; the tests that draw on a transparent layer read the bytes themselves. There is no range
// check: x and y must lie inside the frame.
Color At(imaging::PixelBuffer const& frame, int x, int y) {
    uint8_t const* p = &frame.Bytes[(size_t(y) * frame.Width + size_t(x)) * 4];
    return {255, p[2], p[1], p[0]};
}

// The fill sets the fourth byte of each pixel to 255 too, though this format gives it no meaning
// as alpha.
imaging::PixelBuffer White(uint32_t width, uint32_t height) {
    imaging::PixelBuffer frame{width, height, imaging::PixelFormat::Bgrx8, {}};
    frame.Bytes.assign(size_t{width} * height * 4, 255);
    return frame;
}

// All zeroes is a valid premultiplied pixel: with alpha 0 the colour bytes must be 0 as well.
imaging::PixelBuffer Transparent(uint32_t width, uint32_t height) {
    imaging::PixelBuffer frame{width, height, imaging::PixelFormat::Bgra8Premultiplied, {}};
    frame.Bytes.assign(size_t{width} * height * 4, 0);
    return frame;
}

// A colour as processColor sends it.
JSValue Argb(Color c) {
    // The parts are widened to uint32_t before shifting, because 255 << 24 does not fit a signed
    // int. Going on to int64_t keeps the number positive: kRed becomes 0xFFDC0000, or 4292608000,
    // which a 32-bit signed integer could not hold.
    return JSValue(int64_t(uint32_t(c.A) << 24 | uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B));
}

using Style = std::vector<std::pair<std::string, JSValue>>;

// Applies the keys in the order given. Style is a vector of pairs and not a map so that a key can
// occur twice, first with a value and then with null to reset it. A key the box refuses fails the
// test, but the remaining keys are still applied.
BoxLook LookOf(Style const& style) {
    BoxLook look;
    for (auto const& [key, value] : style) {
        EXPECT_TRUE(look.Apply(key, value)) << key;
    }
    return look;
}

// A pixel of the box (from its top left corner) and the colour it must have.
struct Probe {
    // Offsets within kBounds: x from 0 to 60 and y from 0 to 42. The tests add kBounds.X and
    // kBounds.Y to reach the pixel of the frame.
    int x;
    int y;
    Color color;
};

// A look may have no probes. It still counts, because it is also drawn piece by piece and onto a
// transparent layer, and those tests compare whole frames.
struct Look {
    const char* name;
    Style style;
    std::vector<Probe> probes;
};

// Every look is drawn into these bounds of an 80 x 60 frame: 61 x 43 pixels.
constexpr imaging::PixelRect kBounds{5, 7, 61, 43};

// Built once, on the first call, and shared by the three tests that loop over it, so a look added
// here is checked for its probes, for drawing in pieces and for drawing on a layer. Probes are
// compared exactly, so they must sit on pixels that an edge does not partly cover. Many come in
// pairs on either side of an edge: with an end width of 5 the right border starts at column 61 - 5
// = 56, so 56 is red and 55 is blue.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {"opaque and square", {{"backgroundColor", Argb(kBlue)}}, {{0, 0, kBlue}, {60, 42, kBlue}}},
        {"rounded with a border",
         {{"backgroundColor", Argb(kBlue)},
          {"borderColor", Argb(kRed)},
          {"borderWidth", 3},
          {"borderRadius", 8}},
         {{30, 1, kRed},
          {30, 3, kBlue},
          {1, 20, kRed},
          {59, 20, kRed},
          {30, 41, kRed},
          {30, 20, kBlue},
          {1, 1, kWhite},
          {59, 41, kWhite}}},
        {"translucent and rounded",
         {{"backgroundColor", Argb({128, 0, 0, 200})},
          {"borderColor", Argb({200, 220, 0, 0})},
          {"borderWidth", 2},
          {"borderRadius", 12}},
         {{0, 0, kWhite}}},
        {"a border only",
         {{"borderColor", Argb(kGreen)}, {"borderWidth", 4}},
         {{1, 20, kGreen}, {30, 20, kWhite}}},
        // Start wins over left; the sides given none take the general width.
        {"a width for each side",
         {{"backgroundColor", Argb(kBlue)},
          {"borderColor", Argb(kRed)},
          {"borderWidth", 2},
          {"borderTopWidth", 6},
          {"borderLeftWidth", 9},
          {"borderStartWidth", 4},
          {"borderEndWidth", 5}},
         {{30, 5, kRed},
          {30, 6, kBlue},
          {3, 20, kRed},
          {4, 20, kBlue},
          {56, 20, kRed},
          {55, 20, kBlue},
          {30, 41, kRed},
          {30, 40, kBlue}}},
        // Start wins over left; a side reset to null takes the general colour; the
        // corners are split along their diagonals.
        {"a colour for each side",
         {{"borderWidth", 4},
          {"borderColor", Argb(kGreen)},
          {"borderTopColor", Argb(kRed)},
          {"borderLeftColor", Argb(kBlack)},
          {"borderStartColor", Argb(kBlue)},
          {"borderRightColor", Argb(kYellow)},
          {"borderBottomColor", Argb(kRed)},
          {"borderBottomColor", nullptr}},
         {{30, 1, kRed},
          {1, 20, kBlue},
          {59, 20, kYellow},
          {30, 41, kGreen},
          {30, 20, kWhite},
          {3, 0, kRed},
          {0, 3, kBlue},
          {57, 0, kRed},
          {60, 3, kYellow},
          {60, 39, kYellow},
          {57, 42, kGreen},
          {3, 42, kGreen},
          {0, 39, kBlue}}},
        // The top and the left meet along the line from (0, 0) to (2, 8), not at 45°.
        {"sides of different widths meet along the corner's diagonal",
         {{"borderTopWidth", 8},
          {"borderLeftWidth", 2},
          {"borderTopColor", Argb(kRed)},
          {"borderLeftColor", Argb(kBlue)}},
         {{0, 6, kBlue}, {1, 2, kRed}, {30, 3, kRed}, {1, 30, kBlue}, {30, 20, kWhite}}},
        // End is right; the rest stay square.
        {"one corner rounded, then another",
         {{"backgroundColor", Argb(kBlue)},
          {"borderTopLeftRadius", 20},
          {"borderBottomEndRadius", 10}},
         {{2, 2, kWhite},
          {60, 0, kBlue},
          {0, 42, kBlue},
          {60, 42, kWhite},
          {55, 38, kBlue},
          {30, 20, kBlue}}},
        // Start and end before left and right; the general radius for the rest.
        {"start, end and the general radius",
         {{"backgroundColor", Argb(kBlue)},
          {"borderRadius", 5},
          {"borderTopLeftRadius", 0},
          {"borderTopStartRadius", 15},
          {"borderTopEndRadius", 15}},
         {{1, 1, kWhite}, {59, 1, kWhite}, {0, 42, kWhite}, {1, 39, kBlue}, {30, 0, kBlue}}},
        // 40 + 40 across 61 pixels: both are scaled to 30.5 (not to half the height).
        {"radii that would overlap are scaled down",
         {{"backgroundColor", Argb(kBlue)},
          {"borderTopLeftRadius", 40},
          {"borderTopRightRadius", 40}},
         {{2, 22, kBlue}, {6, 8, kWhite}, {58, 22, kBlue}, {54, 8, kWhite}, {30, 0, kBlue}}},
        // 30 + 30 down 43 pixels: every radius is scaled by 43 / 60, the top right's too.
        {"all radii are scaled by the same ratio",
         {{"backgroundColor", Argb(kBlue)},
          {"borderTopLeftRadius", 30},
          {"borderBottomLeftRadius", 30},
          {"borderTopRightRadius", 10}},
         {{58, 2, kBlue}, {5, 10, kBlue}, {3, 3, kWhite}}},
        {"a percentage gives an ellipse",
         {{"backgroundColor", Argb(kBlue)}, {"borderRadius", "50%"}},
         {{30, 0, kBlue}, {0, 21, kBlue}, {5, 5, kWhite}, {55, 37, kWhite}}},
        // The inner edge's radius is 12 - 4.
        {"the inner edge follows the radius less the width",
         {{"backgroundColor", Argb(kBlue)},
          {"borderColor", Argb(kRed)},
          {"borderWidth", 4},
          {"borderRadius", 12}},
         {{5, 5, kRed}, {7, 7, kBlue}}},
        // The inner corner has radii 12 - 10 across and 12 - 2 down (not 12 - 10 both ways,
        // nor 12 - 2).
        {"a corner between a thick and a thin side is elliptical inside",
         {{"backgroundColor", Argb(kBlue)},
          {"borderColor", Argb(kRed)},
          {"borderLeftWidth", 10},
          {"borderTopWidth", 2},
          {"borderRadius", 12}},
         {{11, 4, kBlue}, {10, 2, kRed}, {9, 20, kRed}, {30, 1, kRed}}},
        // Half red over the blue background, which lies under the border too.
        {"a translucent border shows the background",
         {{"backgroundColor", Argb(kBlue)},
          {"borderColor", Argb({128, 220, 0, 0})},
          {"borderWidth", 4}},
         {{30, 1, {255, 110, 0, 100}}, {30, 20, kBlue}}},
        // A dash is centred on each corner, so the corners are drawn.
        {"dashed",
         {{"borderColor", Argb(kRed)}, {"borderWidth", 2}, {"borderStyle", "dashed"}},
         {{0, 0, kRed}, {60, 0, kRed}, {0, 42, kRed}, {60, 42, kRed}, {6, 0, kWhite}}},
        // Round dots six pixels across, one centred on each corner's middle, (3, 3).
        {"dotted",
         {{"borderColor", Argb(kRed)}, {"borderWidth", 6}, {"borderStyle", "dotted"}},
         {{0, 0, kWhite}, {2, 2, kRed}, {3, 1, kRed}, {60, 42, kWhite}, {57, 39, kRed}}},
        {"dashed and rounded, in two colours, over a translucent background",
         {{"backgroundColor", Argb({90, 0, 160, 0})},
          {"borderColor", Argb(kBlue)},
          {"borderTopColor", Argb(kRed)},
          {"borderWidth", 3},
          {"borderLeftWidth", 7},
          {"borderRadius", 14},
          {"borderStyle", "dashed"}},
         // The dash on the corner is centred where the sides meet, on the line from
         // (0, 0) to (7, 3), so it reaches past it on both sides.
         {{10, 2, kRed}, {4, 8, kBlue}}},
        {"dotted and rounded, sides of different widths",
         {{"borderColor", Argb(kBlue)},
          {"borderTopWidth", 2},
          {"borderLeftWidth", 6},
          {"borderWidth", 4},
          {"borderRadius", 10},
          {"borderStyle", "dotted"}},
         {}},
    };
    return looks;
}

TEST(BoxPaint, ABoxDrawsWhatItsStyleSays) {
    for (auto const& look : Looks()) {
        SCOPED_TRACE(look.name);
        const BoxLook box = LookOf(look.style);
        auto frame = White(80, 60);
        // The last rectangle is the clip, here the whole frame, so any drawing beyond kBounds
        // would land in the frame and be found by the loops below.
        box.DrawInto(frame, kBounds, {0, 0, 80, 60});
        for (auto const& probe : look.probes) {
            EXPECT_EQ(At(frame, kBounds.X + probe.x, kBounds.Y + probe.y), probe.color)
                << "at " << probe.x << "," << probe.y;
        }
        // The box takes up columns 5 to 65 and rows 7 to 49. Right() and Bottom() are one past the
        // last pixel, hence the strict comparisons.
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                const bool inside =
                    x >= kBounds.X && x < kBounds.Right() && y >= kBounds.Y && y < kBounds.Bottom();
                if (!inside) {
                    // ASSERT and not EXPECT: it leaves the test at the first stray pixel, so a box
                    // that spills over reports one failure instead of thousands. The looks after
                    // it are then not run.
                    ASSERT_EQ(At(frame, x, y), kWhite)
                        << "nothing outside the box: " << x << "," << y;
                }
            }
        }
    }
}

// Frames are compared byte for byte, without tolerance. A pixel blended by two pieces, or by none,
// would show up in the translucent looks and on the soft edges of curves, and dashes would differ
// if they were laid out from the clip instead of from the box.
TEST(BoxPaint, ABoxDrawsTheSameWholeOrPieceByPiece) {
    for (auto const& look : Looks()) {
        SCOPED_TRACE(look.name);
        ReactView view;
        view.Box = LookOf(look.style);
        auto whole = White(80, 60);
        view.DrawInto(whole, kBounds, {0, 0, 80, 60});
        auto pieces = White(80, 60);
        // The four clips tile the 80 x 60 frame without overlap: 33 + 47 and 17 + 63 across, 21 +
        // 39 down. An overlap would blend translucent pixels twice and fail the comparison. The
        // upright seam is at 33 above and at 17 below, so the cuts cross the box at different
        // places.
        for (auto const& clip :
             {imaging::PixelRect{0, 0, 33, 21}, imaging::PixelRect{33, 0, 47, 21},
              imaging::PixelRect{0, 21, 17, 39}, imaging::PixelRect{17, 21, 63, 39}}) {
            view.DrawInto(pieces, kBounds, clip);
        }
        EXPECT_EQ(whole.Bytes, pieces.Bytes);
        // Rows and columns one at a time, which start past the corners and the border.
        auto rows = White(80, 60);
        // Rows 0 to 6 and 50 to 59 miss the box altogether, so this also checks that a clip which
        // does not meet the box draws nothing.
        for (int32_t y = 0; y < 60; ++y) {
            view.DrawInto(rows, kBounds, {0, y, 80, 1});
        }
        EXPECT_EQ(whole.Bytes, rows.Bytes);
        auto columns = White(80, 60);
        // Goes from right to left, so the result may not depend on pieces arriving in reading
        // order.
        for (int32_t x = 79; x >= 0; --x) {
            view.DrawInto(columns, kBounds, {x, 0, 1, 60});
        }
        EXPECT_EQ(whole.Bytes, columns.Bytes);
    }
}

// Drawn onto a transparent layer, a box leaves premultiplied pixels which, laid over
// white, give what drawing it onto white gives (but for rounding).
TEST(BoxPaint, OnATransparentLayerABoxLeavesPremultipliedPixels) {
    for (auto const& look : Looks()) {
        SCOPED_TRACE(look.name);
        const BoxLook box = LookOf(look.style);
        auto direct = White(80, 60);
        box.DrawInto(direct, kBounds, {0, 0, 80, 60});
        auto layer = Transparent(80, 60);
        box.DrawInto(layer, kBounds, {0, 0, 80, 60});
        // Steps one pixel at a time: bytes n to n + 2 are blue, green and red, and n + 3 is alpha.
        for (size_t n = 0; n < layer.Bytes.size(); n += 4) {
            const int alpha = layer.Bytes[n + 3];
            for (size_t c = 0; c < 3; ++c) {
                // A premultiplied colour byte is the colour times alpha, so it can never exceed
                // alpha. A larger value would mean the colour was stored without being multiplied.
                ASSERT_LE(layer.Bytes[n + c], alpha) << "colour within its alpha at " << n / 4;
                // Laying a premultiplied pixel over white adds 255 times what alpha leaves
                // uncovered, which is 255 - alpha. Blue 200 at alpha 128 is stored as 100, and 100
                // + 255 - 128 = 227, the same as mixing 200 with white directly.
                const int overWhite = layer.Bytes[n + c] + 255 - alpha;
                // The two ways round at different steps, so they may differ by one.
                ASSERT_NEAR(overWhite, direct.Bytes[n + c], 1) << "at pixel " << n / 4;
            }
        }
    }
}

// Checks the stored bytes themselves, where the test before it checks what they look like over
// white. For the first case, 200 * 128 / 255 is 100.4, so blue is stored as 100 beside alpha 128.
TEST(BoxPaint, OnATransparentLayerTheBytesAreTheColourTimesItsAlpha) {
    struct Case {
        const char* name;
        Style style;
        // Gives only the position here. The expected value is in bgra, since it needs an alpha and
        // a byte order that Probe's colour does not express.
        Probe probe;
        // In memory order: blue, green, red, alpha, with the colours already multiplied by alpha.
        uint8_t bgra[4];
    };
    const Case cases[] = {
        {"a half-opaque background",
         {{"backgroundColor", Argb({128, 0, 0, 200})}},
         {30, 20, {}},
         {100, 0, 0, 128}},
        {"an opaque border over a translucent background",
         {{"backgroundColor", Argb({128, 0, 0, 200})},
          {"borderColor", Argb(kRed)},
          {"borderWidth", 4}},
         {1, 20, {}},
         {0, 0, 220, 255}},
        {"a half-opaque border over a half-opaque background",
         {{"backgroundColor", Argb({128, 0, 0, 200})},
          {"borderColor", Argb({128, 220, 0, 0})},
          {"borderWidth", 4}},
         // Red 110 at alpha 128, over blue 100 at alpha 128: alpha 128 + 128 * 127 / 255.
         {30, 41, {}},
         {50, 0, 110, 192}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = Transparent(80, 60);
        LookOf(c.style).DrawInto(layer, kBounds, {0, 0, 80, 60});
        // Turns the probe's offset in the box into a byte offset in the layer; 80 is the layer's
        // width and must match the one given to Transparent above.
        uint8_t const* p =
            &layer.Bytes[(size_t(kBounds.Y + c.probe.y) * 80 + size_t(kBounds.X + c.probe.x)) * 4];
        for (size_t n = 0; n < 4; ++n) {
            EXPECT_NEAR(p[n], c.bgra[n], 1) << "byte " << n;
        }
        // Byte 0 belongs to the frame's top left pixel, which lies outside the box because the box
        // starts at (5, 7).
        EXPECT_EQ(layer.Bytes[0], 0) << "nothing outside the box";
    }
}

// The runs of the border's colour along a line of pixels: each a pair (start, length).
std::vector<std::pair<int, int>> InkRuns(imaging::PixelBuffer const& frame, int x, int y, int dx,
                                         int dy, int count) {
    // Starts are counted in steps along the line, not in frame coordinates, so a line walked
    // backwards with dx or dy of -1 also begins at 0 and its runs come out in ascending order.
    std::vector<std::pair<int, int>> runs;
    for (int n = 0; n < count; ++n) {
        // Red over white: the green byte goes from 255 to 0 as the red covers more.
        const bool ink = At(frame, x + n * dx, y + n * dy).G < 128;
        // Opens a new run when there is none yet or when the last one ended before this pixel.
        // After a run (0, 3), ink at step 3 continues it, since 0 + 3 == 3, while ink at step 5
        // starts another. The new run has length 0 because the next statement counts this pixel.
        if (ink && (runs.empty() || runs.back().first + runs.back().second != n)) {
            runs.emplace_back(n, 0);
        }
        if (ink) {
            ++runs.back().second;
        }
    }
    return runs;
}

// Draws a uniform border, walks along the middle of each side from corner to corner and measures
// the marks and gaps found there. The limits are ranges because the pattern has to be stretched or
// squeezed for a mark to fall on both corners of a side.
TEST(BoxPaint, DashesAndDotsRunAlongEverySideAndMeetAtTheCorners) {
    struct Case {
        const char* style;
        double width;
        // Dashes (or dots) along the middle of a side, and the gaps between them, in
        // border widths.
        double shortest;
        // Limits are multiplied by the width, and the upper one gets a pixel more because runs are
        // whole pixels. Dashes 3 wide must be at least 7.5 and at most 11.5 long, so 8 to 11
        // pixels; dots 4 wide must be 2 to 6.
        double longest;
    };
    const Case cases[] = {
        {"dashed", 2, 2.5, 3.5}, {"dashed", 3, 2.5, 3.5}, {"dotted", 4, 0.5, 1.25}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.width));
        auto frame = White(80, 60);
        LookOf({{"borderColor", Argb(kRed)}, {"borderWidth", c.width}, {"borderStyle", c.style}})
            .DrawInto(frame, kBounds, {0, 0, 80, 60});
        // The row or column through the middle of each side's band (rounded down).
        const int middle = int(c.width / 2);
        // The four lines go clockwise, each from one corner of the box to the next, and count
        // takes in both corner pixels. They run through the middle of the band because a round dot
        // reaches the edge of the box only there; along the outermost row its corner pixel would
        // be blank.
        const struct {
            const char* name;
            int x, y, dx, dy, count;
        } sides[] = {
            {"top", kBounds.X, kBounds.Y + middle, 1, 0, kBounds.Width},
            {"right", kBounds.Right() - 1 - middle, kBounds.Y, 0, 1, kBounds.Height},
            {"bottom", kBounds.Right() - 1, kBounds.Bottom() - 1 - middle, -1, 0, kBounds.Width},
            {"left", kBounds.X + middle, kBounds.Bottom() - 1, 0, -1, kBounds.Height},
        };
        for (auto const& side : sides) {
            SCOPED_TRACE(side.name);
            const auto runs = InkRuns(frame, side.x, side.y, side.dx, side.dy, side.count);
            // At least the two corner marks and one between them. Without this, front() could be
            // called on an empty vector, and the loop over the inner marks might check nothing.
            ASSERT_GE(runs.size(), 3u);
            // Step 0 is the pixel at the edge of the box, so a run starting there means the mark
            // reaches right into the corner.
            EXPECT_EQ(runs.front().first, 0) << "the first corner is drawn";
            EXPECT_EQ(runs.back().first + runs.back().second, side.count)
                << "the last corner is drawn";
            // Leaves out the first and last marks: they are centred on a corner, so only part of
            // their length lies along this side. The gaps next to them are whole and are all
            // checked below.
            for (size_t n = 1; n + 1 < runs.size(); ++n) {
                EXPECT_GE(runs[n].second, c.shortest * c.width) << "mark " << n;
                EXPECT_LE(runs[n].second, c.longest * c.width + 1) << "mark " << n;
            }
            for (size_t n = 1; n < runs.size(); ++n) {
                // The distance between the end of one run and the start of the next: runs (0, 5)
                // and (11, 6) leave 11 - 0 - 5 = 6 blank pixels.
                const int gap = runs[n].first - runs[n - 1].first - runs[n - 1].second;
                EXPECT_GE(gap, c.shortest * c.width) << "gap " << n;
                EXPECT_LE(gap, c.longest * c.width + 1) << "gap " << n;
            }
        }
    }
}

// Checks the resolved values without drawing. What decides is how specific a key is, not when it
// was set: borderEndColor is given before borderRightColor and still wins. Only setting the same
// key again replaces its value, and null removes it.
TEST(BoxPaint, TheMoreSpecificKeyWins) {
    struct Case {
        const char* name;
        Style style;
        // Widths and colours are both listed left, top, right, bottom. Radii go clockwise from the
        // top left corner, each as a pair: across, then down.
        Thickness widths;
        SideColors colors;
        // For a box of 100 x 40.
        CornerRadii radii;
        // Has a default so that the cases about widths, colours and radii can leave it out, and
        // thereby also check that a box not told otherwise has a solid border.
        BorderStyle borderStyle = BorderStyle::Solid;
    };
    // What the sides resolve to when no colour is given: opaque black, not transparent.
    const SideColors black{kBlack, kBlack, kBlack, kBlack};
    // Removing a key falls back to the next most specific one, not straight to the general one:
    // with borderBottomStartRadius null, the bottom left corner takes 5 from
    // borderBottomLeftRadius and not 8 from borderRadius. Corners have three levels above the
    // general radius, as borderStartStartRadius 6 beats borderTopStartRadius 4, which beats
    // borderTopLeftRadius 2.
    const Case cases[] = {
        {"nothing set", {}, {}, black, {}},
        {"a side over all", {{"borderWidth", 3}, {"borderTopWidth", 5}}, {3, 5, 3, 3}, black, {}},
        {"start and end over left and right",
         {{"borderWidth", 3},
          {"borderLeftWidth", 7},
          {"borderStartWidth", 2},
          {"borderEndWidth", 4},
          {"borderRightWidth", 9}},
         {2, 3, 4, 3},
         black,
         {}},
        {"null gives a side back to the general key",
         {{"borderWidth", 3}, {"borderTopWidth", 5}, {"borderTopWidth", nullptr}},
         {3, 3, 3, 3},
         black,
         {}},
        {"no negative width", {{"borderWidth", -4}}, {0, 0, 0, 0}, black, {}},
        {"colours by side, by block and for all",
         {{"borderColor", Argb(kRed)},
          {"borderBlockColor", Argb(kGreen)},
          {"borderTopColor", Argb(kBlue)}},
         {},
         {kRed, kBlue, kRed, kGreen},
         {}},
        {"block start and end over top and bottom",
         {{"borderTopColor", Argb(kRed)},
          {"borderBlockStartColor", Argb(kGreen)},
          {"borderBottomColor", Argb(kRed)},
          {"borderBlockEndColor", Argb(kYellow)}},
         {},
         {kBlack, kGreen, kBlack, kYellow},
         {}},
        {"end over right, start over left",
         {{"borderEndColor", Argb(kGreen)},
          {"borderRightColor", Argb(kBlue)},
          {"borderLeftColor", Argb(kBlue)},
          {"borderStartColor", Argb(kYellow)}},
         {},
         {kYellow, kBlack, kGreen, kBlack},
         {}},
        {"null gives the default colour back",
         {{"borderColor", Argb(kRed)}, {"borderColor", nullptr}},
         {},
         black,
         {}},
        {"corners over the general radius",
         {{"borderRadius", 8},
          {"borderTopEndRadius", 3},
          {"borderBottomLeftRadius", 5},
          {"borderBottomStartRadius", 6},
          {"borderBottomStartRadius", nullptr}},
         {},
         black,
         {{8, 8}, {3, 3}, {8, 8}, {5, 5}}},
        {"logical corners over physical ones",
         {{"borderTopLeftRadius", 2},
          {"borderTopStartRadius", 4},
          {"borderStartStartRadius", 6},
          {"borderEndEndRadius", 7},
          {"borderBottomRightRadius", 1},
          {"borderStartEndRadius", 9},
          {"borderEndStartRadius", 10}},
         {},
         black,
         {{6, 6}, {9, 9}, {7, 7}, {10, 10}}},
        {"a percentage of the width across and the height down",
         {{"borderRadius", "50%"}, {"borderBottomRightRadius", "10%"}},
         {},
         black,
         {{50, 20}, {50, 20}, {10, 4}, {50, 20}}},
        {"dashed", {{"borderStyle", "dashed"}}, {}, black, {}, BorderStyle::Dashed},
        {"dotted", {{"borderStyle", "dotted"}}, {}, black, {}, BorderStyle::Dotted},
        {"null is solid again",
         {{"borderStyle", "dotted"}, {"borderStyle", nullptr}},
         {},
         black,
         {},
         BorderStyle::Solid},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxLook look = LookOf(c.style);
        EXPECT_EQ(look.BorderWidths(), c.widths);
        EXPECT_EQ(look.BorderColors(), c.colors);
        // The size matters for percentages: 50% of 100 x 40 is 50 across and 20 down, and 10% is
        // 10 and 4. The largest radii just fit, 50 + 50 across and 20 + 20 down, so none has to be
        // scaled.
        EXPECT_EQ(look.BorderRadii(100, 40), c.radii);
        EXPECT_EQ(look.Style, c.borderStyle);
    }
    // Apply answers false for a key that is not the box's own, which is also what LookOf relies on
    // to catch a misspelt key. borderTopRadius looks plausible but names a side, and radii belong
    // to corners.
    BoxLook look;
    for (const char* key : {"color", "borderCurve", "fontSize", "borderTopRadius"}) {
        EXPECT_FALSE(look.Apply(key, 1)) << key;
    }
}

// Tries the nearest misses: alpha 254 or a single radius of 1 is enough to say no, while a radius
// of 0% is still square. A translucent side says no even above an opaque background, but its
// colour is disregarded when the side has no width, as it then paints no pixel.
TEST(BoxPaint, ABoxCoversItsBoundsOnlyWhenEveryPixelIsOpaque) {
    struct Case {
        const char* name;
        Style style;
        bool covers;
    };
    const Case cases[] = {
        {"opaque", {{"backgroundColor", Argb(kBlue)}}, true},
        {"no background", {}, false},
        {"translucent", {{"backgroundColor", Argb({254, 0, 0, 200})}}, false},
        {"rounded", {{"backgroundColor", Argb(kBlue)}, {"borderRadius", 4}}, false},
        {"one corner rounded",
         {{"backgroundColor", Argb(kBlue)}, {"borderEndEndRadius", 1}},
         false},
        {"a radius of 0%", {{"backgroundColor", Argb(kBlue)}, {"borderRadius", "0%"}}, true},
        {"an opaque border",
         {{"backgroundColor", Argb(kBlue)}, {"borderWidth", 2}, {"borderColor", Argb(kRed)}},
         true},
        {"a translucent side",
         {{"backgroundColor", Argb(kBlue)},
          {"borderWidth", 2},
          {"borderLeftColor", Argb({100, 0, 0, 0})}},
         false},
        {"a translucent colour on a side without width",
         {{"backgroundColor", Argb(kBlue)},
          {"borderTopWidth", 2},
          {"borderLeftColor", Argb({100, 0, 0, 0})}},
         true},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(LookOf(c.style).CoversBounds(), c.covers) << c.name;
    }
}

// The blend every box pixel goes through: over an opaque pixel it mixes the colours as
// plain alpha blending does (and as boxes always have), over a transparent one it leaves
// the colour times its alpha.
TEST(BoxPaint, BlendingLaysColourOverOpaqueAndTransparentPixels) {
    // below and expected are bytes in memory order, blue first and alpha last, already multiplied
    // by alpha; color is in the usual order, alpha first.
    struct Case {
        const char* name;
        uint8_t below[4];
        Color color;
        double coverage;
        uint8_t expected[4];
    };
    // For translucent over translucent, the new colour's share is 128 / 255 and 127 / 255 of what
    // was there remains: blue 50 becomes 25, red is 220 * 128 / 255 = 110, and alpha is 128 + 100
    // * 127 / 255 = 178. With no coverage or no alpha the pixel must keep its bytes exactly.
    const Case cases[] = {
        {"opaque colour, full coverage",
         {10, 20, 30, 255},
         {255, 200, 100, 50},
         1,
         {50, 100, 200, 255}},
        {"opaque colour, half covered, over white",
         {255, 255, 255, 255},
         {255, 220, 0, 0},
         0.5,
         {128, 128, 238, 255}},
        {"over nothing", {0, 0, 0, 0}, {255, 50, 100, 200}, 0.5, {100, 50, 25, 128}},
        {"translucent over translucent", {50, 0, 0, 100}, {128, 220, 0, 0}, 1, {25, 0, 110, 178}},
        {"no coverage", {1, 2, 3, 4}, {255, 220, 0, 0}, 0, {1, 2, 3, 4}},
        {"no alpha", {1, 2, 3, 4}, {0, 220, 0, 0}, 1, {1, 2, 3, 4}},
        {"coverage past 1 is 1", {0, 0, 0, 0}, {128, 0, 0, 200}, 3, {100, 0, 0, 128}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t pixel[4] = {c.below[0], c.below[1], c.below[2], c.below[3]};
        // The colour is passed blue, green, red, alpha, in the order of the bytes and not of
        // Color's fields. The parameters are positional, so swapping red and blue would still
        // compile.
        imaging::BlendOver(pixel, c.color.B, c.color.G, c.color.R, c.color.A, c.coverage);
        for (size_t n = 0; n < 4; ++n) {
            EXPECT_EQ(pixel[n], c.expected[n]) << "byte " << n;
        }
    }
    // Over opaque pixels, exactly what boxes drew before blending knew of alpha.
    for (const int alpha : {1, 77, 128, 254, 255}) {
        for (const double coverage : {0.1, 0.25, 0.5, 0.7, 1.0}) {
            for (const int below : {0, 13, 128, 255}) {
                // The three channels start from different values, 255 - below and below / 2 beside
                // below itself, so that channels mixed up with one another would show.
                uint8_t pixel[4] = {uint8_t(below), uint8_t(255 - below), uint8_t(below / 2), 255};
                imaging::BlendOver(pixel, 200, 17, 255, uint8_t(alpha), coverage);
                // The colour's share of the result, alpha times coverage. With alpha 128 and
                // coverage 0.5 it is 0.251, so blue 200 over 255 gives 191 + 50.2, which rounds to
                // 241.
                const double s = alpha / 255.0 * coverage;
                // Adding 0.5 before the cast, which cuts off the fraction, rounds to the nearest
                // byte. The comparison is exact, so BlendOver must round in the same way.
                EXPECT_EQ(pixel[0], uint8_t(below * (1 - s) + 200 * s + 0.5));
                EXPECT_EQ(pixel[1], uint8_t((255 - below) * (1 - s) + 17 * s + 0.5));
                EXPECT_EQ(pixel[2], uint8_t(below / 2 * (1 - s) + 255 * s + 0.5));
                // An opaque pixel stays opaque whatever is laid over it: the new share s and the
                // remaining 1 - s add up to 1.
                EXPECT_EQ(pixel[3], 255);
            }
        }
    }
}

// A red panel of 100 x 60 with children at the given rectangles.
struct Child {
    // In the panel's coordinates, and handed to the view as it is, so the gaps between children
    // are exactly those written in the cases.
    Rect frame;
    Color color;
    double radius = 0;
};

struct Case {
    const char* name;
    std::vector<Child> children;
    // A pixel that must show the panel's red, if any must.
    std::optional<Point> redAt;
};

// Goes the whole way from views in a window to a rendered frame, to check that the panel is
// painted wherever it can be seen. The gaps are as narrow as they can be: a child 29 high followed
// by one starting at 30 leaves just row 29.
TEST(BoxPaint, APanelShowsWhereverItsChildrenLeaveAGap) {
    const Case cases[] = {
        {"two children tile it", {{{0, 0, 100, 30}, kBlue}, {{0, 30, 100, 30}, kGreen}}, {}},
        {"side by side", {{{0, 0, 40, 60}, kBlue}, {{40, 0, 60, 60}, kGreen}}, {}},
        {"a row between them",
         {{{0, 0, 100, 29}, kBlue}, {{0, 30, 100, 30}, kGreen}},
         Point{50, 29}},
        {"a column at the right", {{{0, 0, 99, 60}, kBlue}}, Point{99, 10}},
        {"a rounded child's corners", {{{0, 0, 100, 60}, kBlue, 10}}, Point{0, 0}},
        {"a translucent child", {{{0, 0, 100, 60}, {128, 0, 0, 200}}}, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, the views and the compositor, so it exists before them and
        // is destroyed after them.
        Dispatcher ui;
        auto window = std::make_shared<Window>();
        auto panel = std::make_shared<ReactView>();
        panel->Box.BackgroundColor = kRed;
        for (auto const& child : c.children) {
            auto view = std::make_shared<ReactView>();
            view->Box.BackgroundColor = child.color;
            view->Box.Apply("borderRadius", child.radius);
            view->FlexFrame(child.frame);
            panel->AppendChild(view);
        }
        window->Content(panel);
        window->SetClientSize({100, 60});
        // Must come after the content and the size are set and before rendering, so that work they
        // have queued on the dispatcher is done by the time the frame is drawn.
        ui.RunUntilIdle();
        Compositor compositor;
        const auto frame = compositor.Render(*window);
        // The pixel must be pure red, so it has to lie clear of soft edges. With a radius of 10,
        // the corner pixel (0, 0) is wholly outside the curve, about 13 pixels from its centre at
        // (10, 10).
        if (c.redAt) {
            EXPECT_EQ(At(frame, int(c.redAt->X), int(c.redAt->Y)), kRed);
        }
        // A translucent child covers the panel, yet the panel must still be painted beneath it.
        // Mixing gives about 110 red and 100 blue; the limit of 60 leaves room while still telling
        // a mixture from either colour missing.
        if (c.children.size() == 1 && c.children[0].color.A < 255) {
            const Color blended = At(frame, 50, 30);
            EXPECT_GT(blended.R, 60) << "the red shows through";
            EXPECT_GT(blended.B, 60) << "under the blue";
        }
        // Counts pixels of exactly the panel's red. The mixture under a translucent child does not
        // count, which is why that case has no redAt and a check of its own.
        size_t red = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 100; ++x) {
                red += At(frame, x, y) == kRed ? 1 : 0;
            }
        }
        // Works in both directions: where a gap is expected some red must show, and where children
        // tile the panel not one pure red pixel may remain, for instance along the seam at row 30.
        EXPECT_EQ(red > 0, c.redAt.has_value());
    }
}

} // namespace
