#pragma once
// React Native's Switch ("RCTSwitch"): a track with a round thumb at its end, on or off. A
// tap turns it over, unless it is disabled, and tells the script ("topChange" with the new
// value); the script's own value comes back as a property, or through "setValue" when it
// keeps the old one.

#include "platform/react/react_context.h"
#include "platform/ui/drawable.h"
#include "platform/ui/framework_element.h"
#include "platform/ui/geometry.h"

#include <optional>

namespace platform::react::core {

class ReactSwitch final : public ui::FrameworkElement, public ui::IDrawable {
public:
    explicit ReactSwitch(react::ReactContext context);

    bool Value = false;
    bool Disabled = false;
    // The track's colours, on and off, and the thumb's; none: the platform's own.
    std::optional<ui::Color> OnTrackColor;
    std::optional<ui::Color> OffTrackColor;
    std::optional<ui::Color> ThumbColor;

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;

private:
    react::ReactContext context_;
};

} // namespace platform::react::core
