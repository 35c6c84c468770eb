#include "platform/react/core/box_look.h"

#include "platform/imaging/blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace platform::react::core {

namespace {

using std::numbers::pi;

// The keys of each kind, in the order of the entries that hold what they set.
constexpr const char* kWidthKeys[] = {"borderWidth",      "borderLeftWidth",   "borderTopWidth",
                                      "borderRightWidth", "borderBottomWidth", "borderStartWidth",
                                      "borderEndWidth"};
constexpr const char* kColorKeys[] = {
    "borderColor",           "borderLeftColor",    "borderTopColor", "borderRightColor",
    "borderBottomColor",     "borderStartColor",   "borderEndColor", "borderBlockColor",
    "borderBlockStartColor", "borderBlockEndColor"};
constexpr const char* kRadiusKeys[] = {"borderRadius",
                                       "borderTopLeftRadius",
                                       "borderTopRightRadius",
                                       "borderBottomRightRadius",
                                       "borderBottomLeftRadius",
                                       "borderTopStartRadius",
                                       "borderTopEndRadius",
                                       "borderBottomEndRadius",
                                       "borderBottomStartRadius",
                                       "borderStartStartRadius",
                                       "borderStartEndRadius",
                                       "borderEndEndRadius",
                                       "borderEndStartRadius"};

static_assert(std::size(kWidthKeys) == 7 && std::size(kColorKeys) == 10 &&
                  std::size(kRadiusKeys) == 13,
              "BoxLook holds one entry a key");

// For each side (left, top, right, bottom) or corner (top left, top right, bottom right,
// bottom left), the entries that may give it its value, the first one set winning; -1
// fills a short list.
constexpr int kWidthOrder[4][3] = {{5, 1, 0}, {2, 0, -1}, {6, 3, 0}, {4, 0, -1}};
constexpr int kColorOrder[4][4] = {{5, 1, 0, -1}, {8, 2, 7, 0}, {6, 3, 0, -1}, {9, 4, 7, 0}};
constexpr int kRadiusOrder[4][4] = {{9, 5, 1, 0}, {10, 6, 2, 0}, {11, 7, 3, 0}, {12, 8, 4, 0}};

template <size_t N>
int IndexOf(const char* const (&keys)[N], std::string const& key) {
    for (size_t i = 0; i < N; ++i) {
        if (key == keys[i]) {
            return int(i);
        }
    }
    return -1;
}

template <typename T, size_t N, size_t M>
std::optional<T> First(std::array<std::optional<T>, N> const& set, int const (&order)[M]) {
    for (const int i : order) {
        if (i >= 0 && set[size_t(i)]) {
            return set[size_t(i)];
        }
    }
    return std::nullopt;
}

// A colour already multiplied by its alpha: b, g, r from 0 to 255 * a, a from 0 to 1.
struct Ink {
    double b = 0;
    double g = 0;
    double r = 0;
    double a = 0;

    Ink operator*(double k) const { return {b * k, g * k, r * k, a * k}; }
    Ink operator+(Ink const& o) const { return {b + o.b, g + o.g, r + o.r, a + o.a}; }
};

Ink InkOf(ui::Color color) {
    const double a = color.A / 255.0;
    return {color.B * a, color.G * a, color.R * a, a};
}

// How much of a pixel lies inside an edge its centre lies `depth` pixels inside (negative
// outside): a ramp a pixel wide, which keeps edges and curves smooth. On an edge along
// whole pixels it is exactly 1 or 0.
double CoverageOf(double depth) {
    return std::clamp(depth + 0.5, 0.0, 1.0);
}

// How far a point (dx, dy) from the centre of an ellipse of radii (rx, ry) lies inside
// it, in pixels: the ellipse's equation over the length of its gradient, which is the
// exact distance for a circle and close to it for an ellipse.
double EllipseDepth(double dx, double dy, double rx, double ry) {
    const double u = dx / rx;
    const double v = dy / ry;
    const double k = std::sqrt(u * u + v * v);
    if (k < 1e-9) {
        return std::min(rx, ry);
    }
    const double gradient = std::sqrt(u * u / (rx * rx) + v * v / (ry * ry)) / k;
    return (1 - k) / gradient;
}

// A rectangle with rounded corners, in the box's own coordinates.
struct RoundedRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    CornerRadii radii;

    // How far (x, y) lies inside the edge, in pixels; negative outside. The radii of
    // corners on one side never add up to more than its length, so a point lies in the
    // quarter of one corner at most.
    double Depth(double x, double y) const {
        double depth = std::min({x - left, right - x, y - top, bottom - y});
        auto corner = [&](CornerRadius const& r, double cx, double cy, bool inX, bool inY) {
            if (r.X > 0 && r.Y > 0 && inX && inY) {
                depth = std::min(depth, EllipseDepth(x - cx, y - cy, r.X, r.Y));
            }
        };
        auto const& [tl, tr, br, bl] = radii;
        corner(tl, left + tl.X, top + tl.Y, x < left + tl.X, y < top + tl.Y);
        corner(tr, right - tr.X, top + tr.Y, x > right - tr.X, y < top + tr.Y);
        corner(br, right - br.X, bottom - br.Y, x > right - br.X, y > bottom - br.Y);
        corner(bl, left + bl.X, bottom - bl.Y, x<left + bl.X, y> bottom - bl.Y);
        return depth;
    }
};

// Where the line from a corner's outer point to its inner one (which parts the two sides
// meeting there) crosses the middle line's curve at that corner: the curve's angle there,
// 0 facing the other side, pi/2 facing this side's outer edge. `ra` and `rc` are the
// curve's radii along this side and across it, `width` and `other` the two sides' widths.
double SplitAngle(double ra, double rc, double width, double other) {
    // The curve's point at angle t is (other / 2 + ra - ra cos t, width / 2 + rc - rc sin t)
    // from the outer corner; it lies on the line where across / width = along / other,
    // that is where A cos t - B sin t = A - B.
    const double a = ra * width;
    const double b = rc * other;
    const double r = std::hypot(a, b);
    if (r <= 0) {
        return pi / 4;
    }
    return std::clamp(std::acos(std::clamp((a - b) / r, -1.0, 1.0)) - std::atan2(b, a), 0.0,
                      pi / 2);
}

// One side's border followed along the middle of its band, clockwise (the top from left
// to right, the right downwards, the bottom from right to left, the left upwards), from
// where the side meets the one before to where it meets the one after, along the middle
// line. Positions are in the side's own frame: `along` from the box's edge where the side
// starts, `across` in from the side's outer edge. Dashes and dots are laid along it with
// one on each of those meeting points, as browsers draw them, so that the two sides
// meeting at a corner draw one dash (or dot) there together; the gaps between are
// stretched or shrunk a little so that they fit.
struct SidePath {
    double width = 0;
    // The middle line's curve at each corner: its centre and its radii along and across
    // (both 0 for a square corner, where the line turns at a point).
    double startAlong = 0;
    double startAcross = 0;
    double startRa = 0;
    double startRc = 0;
    double endAlong = 0;
    double endAcross = 0;
    double endRa = 0;
    double endRc = 0;
    // Where the side meets the others on the curves (see SplitAngle).
    double startSplit = 0;
    double endSplit = 0;
    // The lengths of the path's parts: its part of the start curve, the straight, its part
    // of the end curve (the curves' arcs count as circles of their radii's mean).
    double startArc = 0;
    double straight = 0;
    double length = 0;
    // Dashes or dots are centred every `step` from 0 to `marks` * `step` (= `length`); a
    // dash is `dash` long.
    double step = 0;
    double dash = 0;
    int marks = 0;

    // `along` runs over `span`; `previous` and `next` are the widths of the sides before
    // and after; the corners' radii are (along, across) in this side's frame.
    SidePath(BorderStyle style, double width, double span, double previous, double next,
             CornerRadius start, CornerRadius end)
        : width(width) {
        auto middle = [](double radius, double inset) { return std::max(0.0, radius - inset); };
        startRa = middle(start.X, previous / 2);
        startRc = middle(start.Y, width / 2);
        if (startRa < 1e-6 || startRc < 1e-6) {
            startRa = startRc = 0;
        }
        endRa = middle(end.X, next / 2);
        endRc = middle(end.Y, width / 2);
        if (endRa < 1e-6 || endRc < 1e-6) {
            endRa = endRc = 0;
        }
        startAlong = previous / 2 + startRa;
        startAcross = width / 2 + startRc;
        // A box too small for its borders has its corners meet.
        endAlong = std::max(startAlong, span - next / 2 - endRa);
        endAcross = width / 2 + endRc;
        startSplit = SplitAngle(startRa, startRc, width, previous);
        endSplit = SplitAngle(endRa, endRc, width, next);
        startArc = (pi / 2 - startSplit) * (startRa + startRc) / 2;
        straight = endAlong - startAlong;
        length = startArc + straight + (pi / 2 - endSplit) * (endRa + endRc) / 2;
        // Dashes three widths long with gaps as long; round dots a width across with
        // gaps as wide. Thinner lines than a pixel keep the pattern of a pixel's.
        const double unit = std::max(width, 1.0);
        const double period = style == BorderStyle::Dotted ? 2 * unit : 6 * unit;
        marks = std::max(1, int(std::lround(length / period)));
        step = length / marks;
        dash = 3 * unit * step / period;
    }

    // Where along the path the point (a, c) lies: the arc length to the point of the
    // middle line it faces.
    double Param(double a, double c) const {
        if (a < startAlong) {
            if (startRa > 0) {
                const double angle =
                    std::atan2((startAcross - c) / startRc, (startAlong - a) / startRa);
                return (angle - startSplit) * (startRa + startRc) / 2;
            }
            return a - startAlong;
        }
        if (a <= endAlong) {
            return startArc + a - startAlong;
        }
        if (endRa > 0) {
            const double angle = std::atan2((endAcross - c) / endRc, (a - endAlong) / endRa);
            return startArc + straight + (pi / 2 - angle) * (endRa + endRc) / 2;
        }
        return startArc + straight + a - endAlong;
    }

    // The point of the middle line at `u` along the path (0..length).
    std::pair<double, double> PointAt(double u) const {
        if (u < startArc) {
            const double angle = startSplit + u / ((startRa + startRc) / 2);
            return {startAlong - startRa * std::cos(angle),
                    startAcross - startRc * std::sin(angle)};
        }
        if (u <= startArc + straight) {
            return {startAlong + u - startArc, width / 2};
        }
        const double past = u - startArc - straight;
        if (endRa > 0) {
            const double angle = pi / 2 - past / ((endRa + endRc) / 2);
            return {endAlong + endRa * std::cos(angle), endAcross - endRc * std::sin(angle)};
        }
        return {endAlong + past, width / 2};
    }

    // How much of the pixel at (a, c) a dash covers, along the path only (the band
    // limits it across).
    double DashCoverage(double a, double c) const {
        if (step <= 0) {
            return 1;
        }
        const double u = Param(a, c);
        const double offset = std::abs(u - step * std::round(u / step));
        return std::clamp(dash / 2 - offset + 0.5, 0.0, 1.0);
    }

    // How much of the pixel at (a, c) the nearest dot covers.
    double DotCoverage(double a, double c) const {
        const double u = Param(a, c);
        const int nearest =
            step > 0 ? int(std::clamp(std::round(u / step), 0.0, double(marks))) : 0;
        double coverage = 0;
        for (int k = std::max(0, nearest - 1); k <= std::min(marks, nearest + 1); ++k) {
            const auto [pa, pc] = PointAt(k * step);
            coverage = std::max(coverage, width / 2 - std::hypot(a - pa, c - pc) + 0.5);
        }
        return std::clamp(coverage, 0.0, 1.0);
    }
};

// Everything a box's pixels are worked out from, for one size of box in device pixels, at
// `pixels` device pixels a layout unit.
class BoxPainter {
public:
    BoxPainter(BoxLook const& look, double width, double height, double pixels)
        : width_(width), height_(height), style_(look.Style),
          background_(InkOf(look.BackgroundColor)) {
        auto radii = look.BorderRadii(width / pixels, height / pixels);
        for (auto* corner :
             {&radii.TopLeft, &radii.TopRight, &radii.BottomRight, &radii.BottomLeft}) {
            corner->X *= pixels;
            corner->Y *= pixels;
        }
        // Radii that would overlap on a side are all scaled down together, by the
        // smallest ratio of a side's length to the radii on it.
        double scale = 1;
        auto fit = [&](double length, double a, double b) {
            if (a + b > length) {
                scale = std::min(scale, length / (a + b));
            }
        };
        fit(width, radii.TopLeft.X, radii.TopRight.X);
        fit(width, radii.BottomLeft.X, radii.BottomRight.X);
        fit(height, radii.TopLeft.Y, radii.BottomLeft.Y);
        fit(height, radii.TopRight.Y, radii.BottomRight.Y);
        for (auto* corner :
             {&radii.TopLeft, &radii.TopRight, &radii.BottomRight, &radii.BottomLeft}) {
            corner->X *= scale;
            corner->Y *= scale;
        }
        outer_ = {0, 0, width, height, radii};
        const auto widths = look.BorderWidths();
        const auto colors = look.BorderColors();
        widths_ = {widths.Left * pixels, widths.Top * pixels, widths.Right * pixels,
                   widths.Bottom * pixels};
        const ui::Color sideColors[4] = {colors.Left, colors.Top, colors.Right, colors.Bottom};
        for (size_t side = 0; side < 4; ++side) {
            inks_[side] = InkOf(sideColors[side]);
            hasBorder_ = hasBorder_ || (widths_[side] > 0 && sideColors[side].A != 0);
        }
        // One look all round: which side a pixel belongs to changes nothing.
        uniform_ = !hasBorder_ || style_ == BorderStyle::Solid;
        std::optional<ui::Color> common;
        for (size_t side = 0; side < 4 && hasBorder_; ++side) {
            if (widths_[side] > 0) {
                uniform_ = uniform_ && sideColors[side] == common.value_or(sideColors[side]);
                common = sideColors[side];
            }
        }
        auto const [l, t, r, b] = widths_;
        auto inset = [](CornerRadius radius, double x, double y) {
            return CornerRadius{std::max(0.0, radius.X - x), std::max(0.0, radius.Y - y)};
        };
        inner_ = {l,
                  t,
                  width - r,
                  height - b,
                  {inset(radii.TopLeft, l, t), inset(radii.TopRight, r, t),
                   inset(radii.BottomRight, r, b), inset(radii.BottomLeft, l, b)}};
        if (hasBorder_ && style_ != BorderStyle::Solid) {
            auto swap = [](CornerRadius radius) { return CornerRadius{radius.Y, radius.X}; };
            paths_ = {
                SidePath(style_, l, height, b, t, swap(radii.BottomLeft), swap(radii.TopLeft)),
                SidePath(style_, t, width, l, r, radii.TopLeft, radii.TopRight),
                SidePath(style_, r, height, t, b, swap(radii.TopRight), swap(radii.BottomRight)),
                SidePath(style_, b, width, r, l, radii.BottomRight, radii.BottomLeft)};
        }
        // Pixels further than this from a side are wholly background: no border and no
        // corner reaches them. A square box without a border has none: every pixel of it
        // is background.
        auto margin = [](double a, double b, double c) {
            const double reach = std::max({a, b, c});
            return reach > 0 ? int32_t(std::ceil(reach)) + 1 : 0;
        };
        const double k = hasBorder_ ? 1 : 0;
        margins_ = {margin(k * l, radii.TopLeft.X, radii.BottomLeft.X),
                    margin(k * t, radii.TopLeft.Y, radii.TopRight.Y),
                    margin(k * r, radii.TopRight.X, radii.BottomRight.X),
                    margin(k * b, radii.BottomLeft.Y, radii.BottomRight.Y)};
    }

    bool Visible() const { return background_.a > 0 || hasBorder_; }
    bool Uniform() const { return uniform_; }
    // Left, top, right, bottom.
    std::array<int32_t, 4> const& Margins() const { return margins_; }
    Ink Interior() const { return background_; }

    // What the box lays over the pixel centred at (px, py): the border over the
    // background.
    Ink Sample(double px, double py) const {
        const double outside = CoverageOf(outer_.Depth(px, py));
        if (outside <= 0) {
            return {};
        }
        Ink ink = background_ * outside;
        if (hasBorder_) {
            const double ring = outside - CoverageOf(inner_.Depth(px, py));
            if (ring > 0) {
                const Ink border = Border(px, py, ring);
                ink = border + ink * (1 - border.a);
            }
        }
        return ink;
    }

    // How much of the pixel centred at (px, py) lies inside the box's outer edge.
    double Inside(double px, double py) const { return CoverageOf(outer_.Depth(px, py)); }
    bool Rounded() const {
        auto const& r = outer_.radii;
        return r.TopLeft.X > 0 || r.TopRight.X > 0 || r.BottomRight.X > 0 || r.BottomLeft.X > 0;
    }

private:
    // The border's ink at (px, py), where `ring` of the pixel lies between its edges. The
    // pixel belongs to the side it lies nearest to for that side's width: the sides meet
    // along the lines from the outer corners to the inner ones. Within half a pixel of
    // such a line the two sides share it.
    Ink Border(double px, double py, double ring) const {
        const double distances[4] = {px, py, width_ - px, height_ - py};
        constexpr double inward[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        int first = -1;
        int second = -1;
        double firstRatio = std::numeric_limits<double>::infinity();
        double secondRatio = firstRatio;
        for (int side = 0; side < 4; ++side) {
            if (widths_[side] <= 0) {
                continue;
            }
            const double ratio = distances[side] / widths_[side];
            if (ratio < firstRatio) {
                second = first;
                secondRatio = firstRatio;
                first = side;
                firstRatio = ratio;
            } else if (ratio < secondRatio) {
                second = side;
                secondRatio = ratio;
            }
        }
        double share = 1;
        if (second >= 0) {
            // How far the pixel lies on the first side's part of the line where the two
            // are even (distance over width the same for both).
            const double wa = widths_[first];
            const double wb = widths_[second];
            const double even = distances[second] * wa - distances[first] * wb;
            const double gx = wa * inward[second][0] - wb * inward[first][0];
            const double gy = wa * inward[second][1] - wb * inward[first][1];
            share = std::clamp(0.5 + even / std::hypot(gx, gy), 0.0, 1.0);
        }
        Ink ink = Side(first, px, py, ring) * share;
        if (share < 1) {
            ink = ink + Side(second, px, py, ring) * (1 - share);
        }
        return ink;
    }

    // One side's ink at (px, py): its colour over the part of the pixel its band, dash or
    // dot covers.
    Ink Side(int side, double px, double py, double ring) const {
        if (style_ == BorderStyle::Solid || inks_[side].a <= 0) {
            return inks_[side] * ring;
        }
        // The pixel in the side's own frame (see SidePath).
        double a = px;
        double c = py;
        switch (side) {
        case 0:
            a = height_ - py;
            c = px;
            break;
        case 2:
            a = py;
            c = width_ - px;
            break;
        case 3:
            a = width_ - px;
            c = height_ - py;
            break;
        default:
            break;
        }
        auto const& path = paths_[size_t(side)];
        return inks_[side] * (style_ == BorderStyle::Dotted ? std::min(ring, path.DotCoverage(a, c))
                                                            : ring * path.DashCoverage(a, c));
    }

    double width_;
    double height_;
    BorderStyle style_;
    Ink background_;
    // Left, top, right, bottom.
    std::array<double, 4> widths_{};
    std::array<Ink, 4> inks_{};
    std::vector<SidePath> paths_;
    bool hasBorder_ = false;
    bool uniform_ = true;
    RoundedRect outer_;
    RoundedRect inner_;
    std::array<int32_t, 4> margins_{};
};

void Put(uint8_t* pixel, Ink const& ink) {
    imaging::BlendOverPremultiplied(pixel, ink.b, ink.g, ink.r, ink.a);
}

} // namespace

ui::Color ColorOf(JSValue const& value) {
    if (value.Type() != JSValueType::Int64 && value.Type() != JSValueType::Double) {
        return {};
    }
    const auto bits = static_cast<uint32_t>(value.AsInt64());
    return {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
}

double NumberOf(JSValue const& value, double otherwise) {
    const double number = value.AsDouble();
    return value.Type() == JSValueType::Null || !std::isfinite(number) ? otherwise : number;
}

bool BoxLook::Apply(std::string const& key, JSValue const& value) {
    const bool unset = value.Type() == JSValueType::Null;
    if (key == "backgroundColor") {
        BackgroundColor = ColorOf(value);
    } else if (key == "borderStyle") {
        const std::string style = unset ? std::string() : value.AsString();
        Style = style == "dashed"   ? BorderStyle::Dashed
                : style == "dotted" ? BorderStyle::Dotted
                                    : BorderStyle::Solid;
    } else if (const int width = IndexOf(kWidthKeys, key); width >= 0) {
        widths_[size_t(width)] =
            unset ? std::nullopt : std::optional(std::max(0.0, NumberOf(value, 0)));
    } else if (const int color = IndexOf(kColorKeys, key); color >= 0) {
        colors_[size_t(color)] = unset ? std::nullopt : std::optional(ColorOf(value));
    } else if (const int radius = IndexOf(kRadiusKeys, key); radius >= 0) {
        std::optional<Length> length;
        if (value.Type() == JSValueType::String && value.AsString().ends_with('%')) {
            const std::string text = value.AsString();
            length =
                Length{std::max(0.0, NumberOf(JSValue(text.substr(0, text.size() - 1)), 0)), true};
        } else if (!unset) {
            length = Length{std::max(0.0, NumberOf(value, 0)), false};
        }
        radii_[size_t(radius)] = length;
    } else {
        return false;
    }
    return true;
}

ui::Thickness BoxLook::BorderWidths() const {
    auto side = [&](int i) { return First(widths_, kWidthOrder[i]).value_or(0); };
    return {side(0), side(1), side(2), side(3)};
}

SideColors BoxLook::BorderColors() const {
    auto side = [&](int i) {
        return First(colors_, kColorOrder[i]).value_or(ui::Color{0xFF, 0, 0, 0});
    };
    return {side(0), side(1), side(2), side(3)};
}

CornerRadii BoxLook::BorderRadii(double width, double height) const {
    auto corner = [&](int i) {
        const auto length = First(radii_, kRadiusOrder[i]).value_or(Length{});
        return length.Percent
                   ? CornerRadius{length.Value / 100 * width, length.Value / 100 * height}
                   : CornerRadius{length.Value, length.Value};
    };
    return {corner(0), corner(1), corner(2), corner(3)};
}

void BoxLook::DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                       imaging::PixelRect clip, double scale) const {
    const int32_t x0 = std::max(bounds.X, clip.X);
    const int32_t y0 = std::max(bounds.Y, clip.Y);
    const int32_t x1 = std::min(bounds.X + bounds.Width, clip.X + clip.Width);
    const int32_t y1 = std::min(bounds.Y + bounds.Height, clip.Y + clip.Height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const BoxPainter painter(*this, bounds.Width, bounds.Height, scale);
    if (!painter.Visible()) {
        return;
    }
    auto const [left, top, right, bottom] = painter.Margins();
    // Pixels of the interior are the background alone; the middle stretch of the rows
    // above and below it, and the bands beside it, are alike all along when the border is
    // (so worked out once, at the same place whatever part of the box is drawn, so that
    // the pieces of a box match the whole).
    const int32_t interiorLeft = bounds.X + left;
    const int32_t interiorRight = std::max(interiorLeft, bounds.X + bounds.Width - right);
    const int32_t interiorTop = bounds.Y + top;
    const int32_t interiorBottom = std::max(interiorTop, bounds.Y + bounds.Height - bottom);
    const int32_t middleLeft = std::clamp(interiorLeft, x0, x1);
    const int32_t middleRight = std::clamp(interiorRight, middleLeft, x1);
    const Ink interior = painter.Interior();
    const bool opaqueInterior = interior.a >= 1;
    const size_t middleBytes = size_t(middleRight - middleLeft) * 4;
    uint8_t const* firstInterior = nullptr;
    std::vector<Ink> bands;
    auto sample = [&](int32_t x, int32_t y) {
        return painter.Sample(x - bounds.X + 0.5, y - bounds.Y + 0.5);
    };
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = frame.Bytes.data() + size_t(y) * frame.Stride();
        const bool interiorRow = y >= interiorTop && y < interiorBottom;
        const bool cached = interiorRow && painter.Uniform();
        if (cached && bands.empty()) {
            for (int32_t x = x0; x < x1; ++x) {
                bands.push_back(x < middleLeft || x >= middleRight ? sample(x, interiorTop)
                                                                   : Ink{});
            }
        }
        for (int32_t x = x0; x < middleLeft; ++x) {
            Put(row + size_t(x) * 4, cached ? bands[size_t(x - x0)] : sample(x, y));
        }
        for (int32_t x = middleRight; x < x1; ++x) {
            Put(row + size_t(x) * 4, cached ? bands[size_t(x - x0)] : sample(x, y));
        }
        uint8_t* middle = row + size_t(middleLeft) * 4;
        if (interiorRow && opaqueInterior && firstInterior) {
            std::memcpy(middle, firstInterior, middleBytes);
        } else if (interiorRow || painter.Uniform()) {
            const Ink ink = interiorRow ? interior : sample(interiorLeft, y);
            if (interiorRow && opaqueInterior && middleBytes > 0) {
                firstInterior = middle;
            }
            for (int32_t x = middleLeft; x < middleRight; ++x, middle += 4) {
                Put(middle, ink);
            }
        } else {
            for (int32_t x = middleLeft; x < middleRight; ++x, middle += 4) {
                Put(middle, sample(x, y));
            }
        }
    }
}

bool BoxLook::CutToShape(imaging::PixelBuffer& layer, imaging::PixelRect area,
                         imaging::PixelRect bounds, double scale) const {
    const BoxPainter painter(*this, bounds.Width, bounds.Height, scale);
    if (!painter.Rounded()) {
        return false;
    }
    for (uint32_t row = 0; row < layer.Height; ++row) {
        uint8_t* pixel = layer.Bytes.data() + size_t(row) * layer.Stride();
        const double py = area.Y + int32_t(row) - bounds.Y + 0.5;
        for (uint32_t column = 0; column < layer.Width; ++column, pixel += 4) {
            const double inside = painter.Inside(area.X + int32_t(column) - bounds.X + 0.5, py);
            if (inside < 1) {
                for (int c = 0; c < 4; ++c) {
                    pixel[c] = uint8_t(pixel[c] * inside + 0.5);
                }
            }
        }
    }
    return true;
}

bool BoxLook::CoversBounds() const {
    if (BackgroundColor.A != 255) {
        return false;
    }
    for (auto const& order : kRadiusOrder) {
        if (First(radii_, order).value_or(Length{}).Value > 0) {
            return false;
        }
    }
    const auto widths = BorderWidths();
    const auto colors = BorderColors();
    return (widths.Left <= 0 || colors.Left.A == 255) && (widths.Top <= 0 || colors.Top.A == 255) &&
           (widths.Right <= 0 || colors.Right.A == 255) &&
           (widths.Bottom <= 0 || colors.Bottom.A == 255);
}

} // namespace platform::react::core
