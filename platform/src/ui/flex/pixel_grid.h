#pragma once
// Rounding of a laid-out tree to whole points, as yoga rounds with a scale factor of 1:
// a node's offset from its parent is rounded, and its size is the distance between its
// rounded edges in absolute coordinates, so adjacent nodes never gap or overlap. Nodes
// with a measure function round down, and their fractional sizes up.

#include "platform/ui/flex/flex_node.h"

namespace platform::ui::flex {

// `absoluteLeft` and `absoluteTop` are the unrounded position of the node's parent.
void RoundToPixelGrid(FlexNode& node, double absoluteLeft, double absoluteTop);

} // namespace platform::ui::flex
