#pragma once
// React Native's ActivityIndicator ("RCTActivityIndicatorView"): a ring of twelve ticks,
// the leading one darkest, turning while it animates. It turns only while it is drawn: a
// frame that shows it starts its clock, and a tick of the clock that finds it was not drawn
// since the last one (hidden, scrolled away, gone) stops it, so an indicator out of sight
// costs nothing. Stopped, it is hidden unless told to stay.

#include "platform/ui/drawable.h"
#include "platform/ui/framework_element.h"
#include "platform/ui/geometry.h"

#include <cstdint>
#include <optional>

namespace platform::react::core {

class ReactActivityIndicator final : public ui::FrameworkElement, public ui::IDrawable {
public:
    ~ReactActivityIndicator() override;

    bool Animating = true;
    bool HidesWhenStopped = true;
    std::optional<ui::Color> Color;

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;

    // Which tick leads, 0 to 11.
    int Step() const { return step_; }

private:
    void Tick();

    int step_ = 0;
    mutable bool drawn_ = false;
    mutable uint64_t timer_ = 0;
};

} // namespace platform::react::core
