/*
 * Replaces both the measure and arrange steps of a panel and keeps an orientation, vertical by
 * default.
 */
#pragma once

#include "platform/ui/panel.h"

namespace platform::ui {

class StackPanel : public Panel {
public:
    ui::Orientation Orientation() const { return orientation_; }
    // Invalidates the layout only when the value differs.
    void Orientation(ui::Orientation value) { SetLayoutProperty(orientation_, value); }

protected:
    Size MeasureOverride(Size available) override;
    void ArrangeOverride(Size finalSize) override;

private:
    ui::Orientation orientation_ = ui::Orientation::Vertical;
};

} // namespace platform::ui
