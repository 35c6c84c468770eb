#include "platform/react/core/box_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::react::core {

namespace {

// Blends `color` scaled by `coverage` (0..1) into the pixel.
void Blend(uint8_t* pixel, ui::Color color, double coverage) {
    const double alpha = color.A / 255.0 * coverage;
    if (alpha <= 0) {
        return;
    }
    pixel[0] = uint8_t(std::lround(pixel[0] * (1 - alpha) + color.B * alpha));
    pixel[1] = uint8_t(std::lround(pixel[1] * (1 - alpha) + color.G * alpha));
    pixel[2] = uint8_t(std::lround(pixel[2] * (1 - alpha) + color.R * alpha));
}

// How much of the pixel centred at (px, py) lies inside a rounded rectangle of the
// given size and corner radius at the origin (1 inside, 0 outside, a ramp a pixel wide
// along the curve, which keeps corners smooth).
double Inside(double px, double py, double width, double height, double radius) {
    const double r = std::min({radius, width / 2, height / 2});
    const double cx = std::clamp(px, r, width - r);
    const double cy = std::clamp(py, r, height - r);
    const double distance = std::hypot(px - cx, py - cy);
    if (r <= 0) {
        return (px >= 0 && py >= 0 && px <= width && py <= height) ? 1 : 0;
    }
    return std::clamp(r - distance + 0.5, 0.0, 1.0);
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
    const auto edge = int32_t(std::ceil(std::max(BorderRadius, hasBorder ? BorderWidth : 0.0))) + 1;
    const int32_t innerLeft = std::clamp(bounds.X + edge, x0, x1);
    const int32_t innerRight = std::clamp(bounds.X + bounds.Width - edge, innerLeft, x1);
    const double backgroundAlpha = BackgroundColor.A / 255.0 * Opacity;
    const bool opaqueBackground = backgroundAlpha >= 1;
    // The interior of an opaque box is the same on every row: drawn once, then copied.
    uint8_t const* firstInterior = nullptr;
    const size_t interiorBytes = size_t(innerRight - innerLeft) * 4;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = frame.Bytes.data() + size_t(y) * frame.Stride();
        const double py = y - bounds.Y + 0.5;
        const bool interiorRow = y >= bounds.Y + edge && y < bounds.Y + bounds.Height - edge;
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* pixel = row + size_t(x) * 4;
            if (interiorRow && x == innerLeft && innerRight > innerLeft) {
                if (hasBackground && opaqueBackground && firstInterior) {
                    std::memcpy(pixel, firstInterior, interiorBytes);
                } else if (hasBackground) {
                    firstInterior = opaqueBackground ? pixel : nullptr;
                    for (int32_t n = innerLeft; n < innerRight; ++n, pixel += 4) {
                        if (opaqueBackground) {
                            pixel[0] = BackgroundColor.B;
                            pixel[1] = BackgroundColor.G;
                            pixel[2] = BackgroundColor.R;
                        } else {
                            Blend(pixel, BackgroundColor, Opacity);
                        }
                    }
                }
                x = innerRight - 1;
                continue;
            }
            const double px = x - bounds.X + 0.5;
            const double outside = square ? 1 : Inside(px, py, width, height, BorderRadius);
            if (outside <= 0) {
                continue;
            }
            const double inside =
                hasBorder ? Inside(px - BorderWidth, py - BorderWidth, width - 2 * BorderWidth,
                                   height - 2 * BorderWidth, inner)
                          : outside;
            if (hasBackground) {
                Blend(pixel, BackgroundColor, std::min(inside, outside) * Opacity);
            }
            if (hasBorder && outside > inside) {
                Blend(pixel, BorderColor, (outside - inside) * Opacity);
            }
        }
    }
}

bool BoxLook::CoversBounds() const {
    return BackgroundColor.A == 255 && Opacity >= 1 && BorderRadius <= 0 &&
           (BorderWidth <= 0 || BorderColor.A == 255);
}

} // namespace platform::react::core
