#pragma once
// The flexbox layout of a tree, as yoga lays out React Native views: each node's frame
// is written to its `layout`, relative to its parent, and rounded to whole points the
// way yoga rounds (edges rounded in absolute coordinates, so neighbours stay adjacent).

#include "platform/ui/flex/flex_node.h"

namespace platform::ui::flex {

// Lays `root` out in a space `width` × `height` points wide; NaN for a dimension sizes
// the root to its content there. A root's own width or height style wins over the space.
void CalculateLayout(FlexNode& root, double width, double height);

} // namespace platform::ui::flex
