/*
 * Draws a spinner of fading ticks and turns it with a one-shot timer that painting starts. Paint
 * sets drawn_ and posts a timer if none is pending; Tick advances step_ and posts the next one
 * only if a paint has happened since the last tick. An indicator that is no longer painted
 * therefore stops its own clock, and the next paint starts it again. In timer_, 0 means that no
 * timer is pending.
 */
#include "platform/react/core/react_activity_indicator.h"

#include "platform/dispatcher.h"
#include "platform/imaging/blend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace platform::react::core {

namespace {

// The step below is an integer division: 1000 / 12 gives 83 ms, so a full turn takes 996 ms.
constexpr int kTicks = 12;
// A turn a second.
constexpr auto kStep = std::chrono::milliseconds(1000 / kTicks);
constexpr ui::Color kDefaultColor{0xFF, 0x99, 0x99, 0x99};

// How much of the pixel centred at (x, y) lies within `width / 2` of the segment from a to b.
double OnSegment(double x, double y, double ax, double ay, double bx, double by, double width) {
    // Projects the point onto the segment and clamps t to its ends, which makes the ends round.
    // The added 0.5 softens the edge over one pixel: with width 4, a pixel centre 1.5 away counts
    // fully, one 2 away by half and one 2.5 away not at all.
    const double vx = bx - ax;
    const double vy = by - ay;
    const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    const double dx = x - (ax + t * vx);
    const double dy = y - (ay + t * vy);
    return std::clamp(width / 2 - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
}

} // namespace

ReactActivityIndicator::~ReactActivityIndicator() {
    if (timer_ != 0) {
        // Current may give null, and then there is no dispatcher here to cancel the timer on.
        if (auto* dispatcher = Dispatcher::Current()) {
            dispatcher->CancelTimer(timer_);
        }
    }
}

void ReactActivityIndicator::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                                   imaging::PixelRect clip, double scale) const {
    if (!Animating && HidesWhenStopped) {
        return;
    }
    // Set before the clip is checked, so a paint whose clip leaves nothing to draw still keeps the
    // clock going.
    drawn_ = true;
    if (Animating && timer_ == 0) {
        // Shown: it turns from now on, while it stays shown.
        auto* self = const_cast<ReactActivityIndicator*>(this);
        // The callback holds a weak reference, so a pending timer does not keep the indicator
        // alive.
        timer_ = Dispatcher::RequireCurrent().PostAt(
            Dispatcher::Clock::now() + kStep, [weak = self->get_weak<ReactActivityIndicator>()] {
                if (auto indicator = weak.lock()) {
                    indicator->Tick();
                }
            });
    }
    const auto area = imaging::Intersect(bounds, clip);
    const double size = std::min(bounds.Width, bounds.Height);
    if (area.IsEmpty() || size <= 0) {
        return;
    }
    const double cx = bounds.X + bounds.Width / 2.0;
    const double cy = bounds.Y + bounds.Height / 2.0;
    // With size 40 and scale 1, ticks run from 9.5 to 19 pixels off the centre and are 4 wide.
    const double outer = size / 2 - scale;
    const double inner = outer * 0.5;
    const double width = std::max(1.5 * scale, size / 10);
    const ui::Color color = Color.value_or(kDefaultColor);
    for (int i = 0; i < kTicks; ++i) {
        // The quarter turn taken off puts tick 0 at the top; as y grows downward, later ticks
        // follow clockwise.
        const double angle = 2 * std::numbers::pi * i / kTicks - std::numbers::pi / 2;
        // The leading tick darkest, the ones behind it fading.
        const int behind = (step_ - i + kTicks) % kTicks;
        // With step_ 3, tick 3 is 0 behind and gets 1.0, tick 2 is 1 behind and gets about 0.93,
        // and tick 4 is 11 behind and gets 0.25.
        const double fade = 1.0 - 0.75 * behind / (kTicks - 1);
        const double ax = cx + std::cos(angle) * inner;
        const double ay = cy + std::sin(angle) * inner;
        const double bx = cx + std::cos(angle) * outer;
        const double by = cy + std::sin(angle) * outer;
        for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
            // The loops cover only the overlap of bounds and clip, at four bytes a pixel.
            uint8_t* pixel = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(area.X) * 4;
            for (int32_t x = area.X; x < area.X + area.Width; ++x, pixel += 4) {
                imaging::BlendOver(pixel, color.B, color.G, color.R, color.A,
                                   fade * OnSegment(x + 0.5, y + 0.5, ax, ay, bx, by, width));
            }
        }
    }
}

void ReactActivityIndicator::Tick() {
    // The timer that called this is spent. Clearing it first lets the next Paint start a new one
    // if the clock stops below.
    timer_ = 0;
    if (!Animating || !std::exchange(drawn_, false)) {
        // Not shown since the last tick: the clock stops until it is drawn again.
        return;
    }
    // Nothing is painted here; the new step shows at the next Paint. After a stop, step_ keeps its
    // value, so the turn resumes where it left off.
    step_ = (step_ + 1) % kTicks;
    timer_ = Dispatcher::RequireCurrent().PostAt(Dispatcher::Clock::now() + kStep,
                                                 [weak = get_weak<ReactActivityIndicator>()] {
                                                     if (auto indicator = weak.lock()) {
                                                         indicator->Tick();
                                                     }
                                                 });
}

} // namespace platform::react::core
