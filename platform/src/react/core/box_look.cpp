#include "platform/react/core/box_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::react::core {

namespace {

// Blends `color` scaled by `coverage` (0..1) into the pixel.
void Blend(uint8_t* pixel, ui::Color color, double coverage) {
    const double alpha = color.A / 255.0 * coverage;
    if (alpha <= 0) {
        return;
    }
    // Rounded half up: the values are never negative.
    pixel[0] = uint8_t(pixel[0] * (1 - alpha) + color.B * alpha + 0.5);
    pixel[1] = uint8_t(pixel[1] * (1 - alpha) + color.G * alpha + 0.5);
    pixel[2] = uint8_t(pixel[2] * (1 - alpha) + color.R * alpha + 0.5);
}

// How much of the pixel centred at (px, py) lies inside a rounded rectangle of the
// given size and corner radius at the origin (1 inside, 0 outside, a ramp a pixel wide
// along the curve, which keeps corners smooth).
double Inside(double px, double py, double width, double height, double radius) {
    const double r = std::min({radius, width / 2, height / 2});
    if (r <= 0) {
        return (px >= 0 && py >= 0 && px <= width && py <= height) ? 1 : 0;
    }
    const double dx = px - std::clamp(px, r, width - r);
    const double dy = py - std::clamp(py, r, height - r);
    return std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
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
    if (key == "backgroundColor") {
        BackgroundColor = ColorOf(value);
    } else if (key == "borderColor") {
        BorderColor = value.Type() == JSValueType::Null ? BoxLook{}.BorderColor : ColorOf(value);
    } else if (key == "borderWidth") {
        BorderWidth = std::max(0.0, NumberOf(value, 0));
    } else if (key == "borderRadius") {
        BorderRadius = std::max(0.0, NumberOf(value, 0));
    } else if (key == "opacity") {
        Opacity = std::clamp(NumberOf(value, 1), 0.0, 1.0);
    } else {
        return false;
    }
    return true;
}

void BoxLook::DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                       imaging::PixelRect clip) const {
    const bool hasBackground = BackgroundColor.A != 0;
    const bool hasBorder = BorderWidth > 0 && BorderColor.A != 0;
    if ((!hasBackground && !hasBorder) || Opacity <= 0) {
        return;
    }
    const int32_t x0 = std::max(bounds.X, clip.X);
    const int32_t y0 = std::max(bounds.Y, clip.Y);
    const int32_t x1 = std::min(bounds.X + bounds.Width, clip.X + clip.Width);
    const int32_t y1 = std::min(bounds.Y + bounds.Height, clip.Y + clip.Height);
    const double width = bounds.Width;
    const double height = bounds.Height;
    const double inner = std::max(0.0, BorderRadius - BorderWidth);
    const bool square = BorderRadius <= 0;
    // Pixels further than this from every edge are wholly background: no border, no
    // corner reaches them, so they are filled without working out any coverage.
    // A square box without a border has none: every pixel of it is background.
    const auto edge =
        square && !hasBorder
            ? 0
            : int32_t(std::ceil(std::max(BorderRadius, hasBorder ? BorderWidth : 0.0))) + 1;
    const int32_t innerLeft = std::clamp(bounds.X + edge, x0, x1);
    const int32_t innerRight = std::clamp(bounds.X + bounds.Width - edge, innerLeft, x1);
    const double backgroundAlpha = BackgroundColor.A / 255.0 * Opacity;
    const bool opaqueBackground = backgroundAlpha >= 1;
    // The interior of an opaque box is the same on every row: drawn once, then copied.
    uint8_t const* firstInterior = nullptr;
    const size_t interiorBytes = size_t(innerRight - innerLeft) * 4;
    auto coverage = [&](double px, double py) {
        const double outside = square ? 1 : Inside(px, py, width, height, BorderRadius);
        const double inside = hasBorder
                                  ? Inside(px - BorderWidth, py - BorderWidth,
                                           width - 2 * BorderWidth, height - 2 * BorderWidth, inner)
                                  : outside;
        return std::pair{outside, inside};
    };
    auto paint = [&](uint8_t* pixel, double outside, double inside) {
        if (outside <= 0) {
            return;
        }
        if (hasBackground) {
            Blend(pixel, BackgroundColor, std::min(inside, outside) * Opacity);
        }
        if (hasBorder && outside > inside) {
            Blend(pixel, BorderColor, (outside - inside) * Opacity);
        }
    };
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = frame.Bytes.data() + size_t(y) * frame.Stride();
        const double py = y - bounds.Y + 0.5;
        const bool interiorRow = y >= bounds.Y + edge && y < bounds.Y + bounds.Height - edge;
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* pixel = row + size_t(x) * 4;
            if (x == innerLeft && innerRight > innerLeft) {
                if (interiorRow && hasBackground && opaqueBackground && firstInterior) {
                    std::memcpy(pixel, firstInterior, interiorBytes);
                } else if (interiorRow && hasBackground && opaqueBackground) {
                    firstInterior = pixel;
                    for (int32_t n = innerLeft; n < innerRight; ++n, pixel += 4) {
                        pixel[0] = BackgroundColor.B;
                        pixel[1] = BackgroundColor.G;
                        pixel[2] = BackgroundColor.R;
                    }
                } else {
                    // Between the corners a row's coverage is the same all along: the
                    // edges it lies near are the top and the bottom only.
                    const auto [outside, inside] = coverage(innerLeft - bounds.X + 0.5, py);
                    for (int32_t n = innerLeft; n < innerRight; ++n, pixel += 4) {
                        paint(pixel, outside, inside);
                    }
                }
                x = innerRight - 1;
                continue;
            }
            const auto [outside, inside] = coverage(x - bounds.X + 0.5, py);
            paint(pixel, outside, inside);
        }
    }
}

bool BoxLook::CoversBounds() const {
    return BackgroundColor.A == 255 && Opacity >= 1 && BorderRadius <= 0 &&
           (BorderWidth <= 0 || BorderColor.A == 255);
}

} // namespace platform::react::core
