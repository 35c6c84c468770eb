/*
 * Paints a progress bar straight into the frame's pixels: a track, then a fill whose length
 * follows Progress or, when Indeterminate, a moving stretch. Both are drawn by Stretch. The
 * animation is driven by painting: Paint sets a one-shot timer, whose callback advances phase_ and
 * invalidates the layout, and the next Paint sets the timer again.
 */
#include "ProgressBar.h"

#include "platform/dispatcher.h"
#include "platform/imaging/blend.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace platform;

namespace progress_view {

namespace {

constexpr ui::Color kAccent{0xFF, 0x00, 0x78, 0xD4};
constexpr ui::Color kTrack{0xFF, 0xE0, 0xE0, 0xE0};
// A sweep across the track in 1.5 s, at 30 steps a second.
constexpr auto kStep = std::chrono::milliseconds(33);
// 45 steps of 33 ms make 1.485 s.
constexpr double kSweepSteps = 45;

// Paints the stretch [from, to) of the bar's length in `color`, its ends round unless
// `square`, within `clip`.
void Stretch(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
             double from, double to, ui::Color color, bool square) {
    const auto area = imaging::Intersect(bounds, clip);
    if (area.IsEmpty() || to <= from) {
        return;
    }
    // Half the bar's height, so that each round end is a half circle.
    const double radius = square ? 0 : bounds.Height / 2.0;
    const double y0 = bounds.Y + bounds.Height / 2.0;
    const double left = bounds.X + from + radius;
    const double right = bounds.X + to - radius;
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        uint8_t* pixel = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(area.X) * 4;
        for (int32_t x = area.X; x < area.X + area.Width; ++x, pixel += 4) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            double coverage = 0;
            if (square) {
                // The half pixel softens the edges: with `from` 0 and `to` 10.25, the pixel
                // centred at 10.5 gets -0.25 + 0.5 = 0.25 of the colour.
                coverage = std::clamp(std::min(px - (bounds.X + from), bounds.X + to - px) + 0.5,
                                      0.0, 1.0);
            } else {
                // Measures the distance to the nearest point on the line between the centres of
                // the two ends. The max keeps the clamp's range valid when the stretch is shorter
                // than the bar is high.
                const double dx = px - std::clamp(px, left, std::max(left, right));
                const double dy = py - y0;
                coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
            }
            imaging::BlendOver(pixel, color.B, color.G, color.R, color.A, coverage);
        }
    }
}

} // namespace

ProgressBar::~ProgressBar() {
    if (timer_ != 0) {
        // Current may give null, in which case there is no timer to cancel here; the callback
        // holds only a weak reference to the bar.
        if (auto* dispatcher = Dispatcher::Current()) {
            dispatcher->CancelTimer(timer_);
        }
    }
}

// Everything the bar draws is in proportion to its bounds, whatever the scale.
void ProgressBar::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                        imaging::PixelRect clip, double /*scale*/) const {
    const double width = bounds.Width;
    Stretch(frame, bounds, clip, 0, width, TrackColor.value_or(kTrack), Square);
    const ui::Color fill = FillColor.value_or(kAccent);
    if (!Indeterminate) {
        Stretch(frame, bounds, clip, 0, width * std::clamp(Progress, 0.0, 1.0), fill, Square);
        return;
    }
    // A third of the track, entering on the left and leaving on the right.
    const double span = width / 3;
    // At width 300 the span is 100: phase 0 starts at -100, just out of sight, phase 0.5 covers
    // 100 to 200, and towards 1 the start nears 300.
    const double start = -span + phase_ * (width + span);
    Stretch(frame, bounds, clip, std::max(0.0, start), std::min(width, start + span), fill, Square);
    // Zero means no timer is pending, so several paints within one step do not speed up the sweep.
    if (timer_ == 0) {
        auto* self = const_cast<ProgressBar*>(this);
        timer_ = Dispatcher::RequireCurrent().PostAt(
            Dispatcher::Clock::now() + kStep, [weak = self->get_weak<ProgressBar>()] {
                if (auto bar = weak.lock()) {
                    bar->timer_ = 0;
                    // Wraps back to the start after a full sweep.
                    bar->phase_ = std::fmod(bar->phase_ + 1 / kSweepSteps, 1.0);
                    // Once the bar is no longer indeterminate, no repaint is requested and the
                    // animation ends.
                    if (bar->Indeterminate) {
                        bar->InvalidateLayout();
                    }
                }
            });
    }
}

} // namespace progress_view
