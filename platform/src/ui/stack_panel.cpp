/*
 * Lays the children out one after another along the orientation. Measuring adds up their desired
 * sizes in that direction and takes the largest in the other; arranging reads the same desired
 * sizes back, so it has to follow a measure.
 */
#include "platform/ui/stack_panel.h"

#include <algorithm>
#include <limits>

namespace platform::ui {

Size StackPanel::MeasureOverride(Size available) {
    const bool across = orientation_ == ui::Orientation::Horizontal;
    const double unlimited = std::numeric_limits<double>::infinity();
    Size wanted;
    for (auto const& child : Children()) {
        auto fe = std::dynamic_pointer_cast<FrameworkElement>(child);
        if (!fe) {
            continue;
        }
        // No limit is given in the stacking direction, so a child reports the length it wants
        // there, even beyond what the panel has.
        fe->Measure(across ? Size{unlimited, available.Height} : Size{available.Width, unlimited});
        const Size d = fe->DesiredSize();
        if (across) {
            wanted.Width += d.Width;
            wanted.Height = std::max(wanted.Height, d.Height);
        } else {
            wanted.Width = std::max(wanted.Width, d.Width);
            wanted.Height += d.Height;
        }
    }
    return wanted;
}

void StackPanel::ArrangeOverride(Size finalSize) {
    const bool across = orientation_ == ui::Orientation::Horizontal;
    double at = 0;
    for (auto const& child : Children()) {
        auto fe = std::dynamic_pointer_cast<FrameworkElement>(child);
        if (!fe) {
            continue;
        }
        const Size d = fe->DesiredSize();
        if (across) {
            // Widths of 30 and 50 land at 0 and 30, each as high as the panel.
            fe->Arrange({at, 0, d.Width, finalSize.Height});
            at += d.Width;
        } else {
            fe->Arrange({0, at, finalSize.Width, d.Height});
            at += d.Height;
        }
    }
}

} // namespace platform::ui
