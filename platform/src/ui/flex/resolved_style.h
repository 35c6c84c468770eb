#pragma once
// A node's style resolved against the sizes it is laid out in. Undefined lengths are NaN,
// as in the layout pass; margins, padding and borders of any axis resolve percentages
// against the containing width, as CSS does.

#include "platform/ui/flex/flex_node.h"

#include <cmath>
#include <limits>

namespace platform::ui::flex {

enum class Axis { Row, Column };

inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
inline bool IsDefined(double v) {
    return !std::isnan(v);
}

inline bool IsRow(FlexDirection d) {
    return d == FlexDirection::Row || d == FlexDirection::RowReverse;
}
inline bool IsReverse(FlexDirection d) {
    return d == FlexDirection::RowReverse || d == FlexDirection::ColumnReverse;
}
inline Axis AxisOf(FlexDirection d) {
    return IsRow(d) ? Axis::Row : Axis::Column;
}
inline Axis Cross(Axis a) {
    return a == Axis::Row ? Axis::Column : Axis::Row;
}
inline Edge LeadingEdge(Axis a) {
    return a == Axis::Row ? kLeft : kTop;
}
inline Edge TrailingEdge(Axis a) {
    return a == Axis::Row ? kRight : kBottom;
}
// The edge a flex line starts from, which a reversed direction turns around.
inline Edge FlexStartEdge(FlexDirection d) {
    return IsReverse(d) ? TrailingEdge(AxisOf(d)) : LeadingEdge(AxisOf(d));
}
inline Edge FlexEndEdge(FlexDirection d) {
    return IsReverse(d) ? LeadingEdge(AxisOf(d)) : TrailingEdge(AxisOf(d));
}

// Points as they are, a percentage of `base`; NaN for auto, undefined, or an undefined base.
double Resolve(Length length, double base);

Length const& Dimension(FlexStyle const& s, Axis a);
Length const& MinDimension(FlexStyle const& s, Axis a);
Length const& MaxDimension(FlexStyle const& s, Axis a);
// A width or height that is a size by itself here: non-negative points, or a
// percentage of a defined base that comes to a non-negative size.
bool IsDimensionDefinite(FlexNode const& n, Axis a, double base);

// The node's width or height, min, max and flex basis resolved against `axisBase`, as
// sizes of its border box, which is what the layout sizes: a content-box node's padding
// and border (against `widthBase`) are added to them. NaN where the style sets none.
double ResolvedDimension(FlexNode const& n, Axis a, double axisBase, double widthBase);
double ResolvedMinDimension(FlexNode const& n, Axis a, double axisBase, double widthBase);
double ResolvedMaxDimension(FlexNode const& n, Axis a, double axisBase, double widthBase);
double ResolvedFlexBasis(FlexNode const& n, Axis main, double mainBase, double widthBase);

// The node's width over height; NaN when it has none.
double AspectRatio(FlexNode const& n);
bool IsDisplayed(FlexNode const& n);
// A child its parent lays out along its lines: displayed, and not absolute.
bool IsInFlow(FlexNode const& n);

// Auto margins count as 0 where a length is needed.
double Margin(FlexNode const& n, Edge e, double widthBase);
double MarginForAxis(FlexNode const& n, Axis a, double widthBase);
bool IsMarginAuto(FlexNode const& n, Edge e);
double PaddingAndBorder(FlexNode const& n, Edge e, double widthBase);
double PaddingAndBorderForAxis(FlexNode const& n, Axis a, double widthBase);
double Border(FlexNode const& n, Edge e);
double Gap(FlexNode const& n, Axis a);

double FlexGrow(FlexNode const& n);
double FlexShrink(FlexNode const& n);
Length FlexBasis(FlexNode const& n);
Align AlignmentOf(FlexNode const& parent, FlexNode const& child);

// `value` within the node's min and max sizes on the axis. When the min exceeds the max,
// a value above the max is the max and any other the min, as yoga has it: a basis over
// both gives the max, while a frame sized to the max comes out at the min.
double BoundWithinMinMax(FlexNode const& n, Axis a, double value, double axisBase,
                         double widthBase);
// The same, and never below the node's padding and border.
double Bound(FlexNode const& n, Axis a, double value, double axisBase, double widthBase);

// The node's frame size on an axis; the layout pass measures into the frame.
double& MeasuredSize(FlexNode& n, Axis a);
double MeasuredSize(FlexNode const& n, Axis a);
double& Position(FlexNode& n, Axis a);

} // namespace platform::ui::flex
