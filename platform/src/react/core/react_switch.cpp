/*
 * Draws a toggle as a pill with a round thumb and flips it when tapped. A tap changes Value at
 * once, invalidates the layout and sends topChange with the new value, without waiting for script.
 * Paint keeps nothing between calls and works out each pixel's coverage from the current state.
 */
#include "platform/react/core/react_switch.h"

#include "platform/imaging/blend.h"
#include "platform/react/js_value.h"

#include <algorithm>
#include <cmath>

namespace platform::react::core {

namespace {

constexpr ui::Color kOnTrack{0xFF, 0x34, 0x78, 0xF6};
constexpr ui::Color kOffTrack{0xFF, 0xC4, 0xC7, 0xCC};
constexpr ui::Color kThumb{0xFF, 0xFF, 0xFF, 0xFF};
constexpr double kThumbMargin = 2;

void Blend(uint8_t* pixel, ui::Color color, double coverage) {
    imaging::BlendOver(pixel, color.B, color.G, color.R, color.A, coverage);
}

// How much of the pixel centred at (x, y) lies within `radius` of the segment from (ax, y0)
// to (bx, y0): a pill when the radius is half its height, a disc when ax == bx.
double InPill(double x, double y, double ax, double bx, double y0, double radius) {
    const double dx = x - std::clamp(x, ax, bx);
    const double dy = y - y0;
    // The half pixel smooths the edge: with radius 10, a centre 9.5 away is fully covered, one at
    // 10 by half and one at 10.5 not at all.
    return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
}

} // namespace

ReactSwitch::ReactSwitch(react::ReactContext context) : context_(std::move(context)) {
    Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
        // Set before the test for Disabled, so a disabled switch also keeps the tap from going on
        // to its parents.
        args.Handled = true;
        if (Disabled) {
            return;
        }
        Value = !Value;
        InvalidateLayout();
        if (context_) {
            context_.DispatchEvent(get_strong<IInspectable>(), u"topChange",
                                   [value = Value](IJSValueWriter& writer) {
                                       writer.WriteObjectBegin();
                                       writer.WritePropertyName(u"value");
                                       writer.WriteBoolean(value);
                                       writer.WriteObjectEnd();
                                   });
        }
    });
}

void ReactSwitch::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                        imaging::PixelRect clip, double scale) const {
    const auto area = imaging::Intersect(bounds, clip);
    if (area.IsEmpty() || bounds.Height <= 0) {
        return;
    }
    const double height = bounds.Height;
    const double radius = height / 2;
    const double y0 = bounds.Y + radius;
    const double ax = bounds.X + radius;
    // In a box narrower than it is high, bx would fall left of ax, a range std::clamp does not
    // allow; the pill becomes a disc instead.
    const double bx = bounds.X + std::max(radius, bounds.Width - radius);
    ui::Color track = Value ? OnTrackColor.value_or(kOnTrack) : OffTrackColor.value_or(kOffTrack);
    ui::Color thumb = ThumbColor.value_or(kThumb);
    if (Disabled) {
        // Only the track fades when disabled; the thumb keeps its colour.
        track.A = uint8_t(track.A / 2);
    }
    // The margin is in layout units: a height of 30 pixels at scale 2 gives a thumb radius of 15 -
    // 4 = 11.
    const double thumbRadius = radius - kThumbMargin * scale;
    const double thumbX = Value ? bx : ax;
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        uint8_t* pixel = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(area.X) * 4;
        for (int32_t x = area.X; x < area.X + area.Width; ++x, pixel += 4) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // The track goes first, since the thumb is blended over it.
            Blend(pixel, track, InPill(px, py, ax, bx, y0, radius));
            Blend(pixel, thumb, InPill(px, py, thumbX, thumbX, y0, thumbRadius));
        }
    }
}

} // namespace platform::react::core
