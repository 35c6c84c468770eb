#pragma once
// Points between an element's own coordinates and its parent's or its window's: through
// the offsets layout gave each element and the render transforms some carry.

#include "platform/ui/geometry.h"

#include <optional>

namespace platform::ui {

class UIElement;

// A point of the parent's coordinates in the element's own; none where the element's
// transform squashes it flat (a scale of 0), so that nothing there is the element's.
std::optional<Point> ParentToLocal(UIElement const& element, Point inParent);
// A point of the window in the element's own coordinates.
std::optional<Point> WindowToLocal(UIElement const& element, Point inWindow);
// Whether a point of the element's own coordinates lies within its rectangle.
bool Holds(UIElement const& element, Point local);

} // namespace platform::ui
