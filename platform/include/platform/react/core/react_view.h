#pragma once
// "RCTView": the script's View, and the box under Pressable. It draws its background,
// border (with rounded corners) and opacity under its children; a pressable one sends
// "topPress" when tapped, unless disabled.

#include "platform/react/core/box_look.h"
#include "platform/react/core/flex_panel.h"
#include "platform/react/react_context.h"
#include "platform/ui/drawable.h"
#include "platform/ui/geometry.h"

namespace platform::react::core {

class ReactView final : public FlexPanel, public ui::IDrawable {
public:
    explicit ReactView(react::ReactContext context);

    BoxLook Box;
    bool Pressable = false;
    bool Disabled = false;

    void DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                  imaging::PixelRect clip) const override;
    bool CoversBounds() const override { return Box.CoversBounds(); }

private:
    react::ReactContext context_;
};

} // namespace platform::react::core
