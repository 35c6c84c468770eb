#pragma once
// "RCTView": the script's View, and the box under Pressable and the touchables. It draws
// its background, border (with rounded corners) and opacity under its children.

#include "platform/react/core/box_look.h"
#include "platform/react/core/flex_panel.h"
#include "platform/ui/drawable.h"
#include "platform/ui/geometry.h"

namespace platform::react::core {

class ReactView final : public FlexPanel, public ui::IDrawable {
public:
    BoxLook Box;

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;
    bool CoversBounds() const override { return Box.CoversBounds(); }
};

} // namespace platform::react::core
