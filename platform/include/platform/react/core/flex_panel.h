#pragma once
// A panel whose children a flexbox pass has placed: each child is measured at the size
// of its flex frame and arranged at it; a child without one fills the panel.

#include "platform/ui/panel.h"

namespace platform::react::core {

class FlexPanel : public ui::Panel {
protected:
    ui::Size MeasureOverride(ui::Size available) override;
    void ArrangeOverride(ui::Size finalSize) override;
};

} // namespace platform::react::core
