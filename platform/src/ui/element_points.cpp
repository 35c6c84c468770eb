/*
 * Converts a window point to an element's own space by undoing the offset and render transform of
 * its ancestors, outermost first, and tests whether a local point lies inside the element.
 */
#include "platform/ui/element_points.h"

#include "platform/ui/framework_element.h"

#include <vector>

namespace platform::ui {

std::optional<Point> ParentToLocal(UIElement const& element, Point inParent) {
    Point local{inParent.X - element.Offset().X, inParent.Y - element.Offset().Y};
    auto framework = dynamic_cast<FrameworkElement const*>(&element);
    if (!framework || framework->RenderTransform().IsIdentity()) {
        return local;
    }
    // A transform that cannot be inverted, such as a scale of zero, gives no local point.
    const auto back = framework->RenderTransform().Inverse();
    if (!back) {
        return std::nullopt;
    }
    return back->Transform(local);
}

std::optional<Point> WindowToLocal(UIElement const& element, Point inWindow) {
    std::vector<std::shared_ptr<UIElement>> ancestors;
    for (auto parent = element.Parent(); parent; parent = parent->Parent()) {
        ancestors.push_back(parent);
    }
    std::optional<Point> point = inWindow;
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && point; ++it) {
        point = ParentToLocal(**it, *point);
    }
    return point ? ParentToLocal(element, *point) : std::nullopt;
}

bool Holds(UIElement const& element, Point local) {
    const Size size = element.RenderSize();
    // The far edges are outside: at width 10, X 9.9 is held and 10 is not.
    return local.X >= 0 && local.Y >= 0 && local.X < size.Width && local.Y < size.Height;
}

} // namespace platform::ui
