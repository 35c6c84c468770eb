#include "resolved_style.h"

#include <algorithm>

namespace platform::ui::flex {

double Resolve(Length length, double base) {
    switch (length.unit) {
    case Unit::Point:
        return length.value;
    case Unit::Percent:
        return length.value * base / 100;
    case Unit::Undefined:
    case Unit::Auto:
        break;
    }
    return kUndefined;
}

Length const& Dimension(FlexStyle const& s, Axis a) {
    return a == Axis::Row ? s.width : s.height;
}

Length const& MinDimension(FlexStyle const& s, Axis a) {
    return a == Axis::Row ? s.minWidth : s.minHeight;
}

Length const& MaxDimension(FlexStyle const& s, Axis a) {
    return a == Axis::Row ? s.maxWidth : s.maxHeight;
}

bool IsDimensionDefinite(FlexNode const& n, Axis a, double base) {
    Length const& d = Dimension(n.style, a);
    switch (d.unit) {
    case Unit::Point:
        return d.value >= 0;
    case Unit::Percent:
        return d.value >= 0 && IsDefined(base);
    case Unit::Undefined:
    case Unit::Auto:
        break;
    }
    return false;
}

double Margin(FlexNode const& n, Edge e, double widthBase) {
    double const v = Resolve(n.style.margin[e], widthBase);
    return IsDefined(v) ? v : 0;
}

double MarginForAxis(FlexNode const& n, Axis a, double widthBase) {
    return Margin(n, LeadingEdge(a), widthBase) + Margin(n, TrailingEdge(a), widthBase);
}

bool IsMarginAuto(FlexNode const& n, Edge e) {
    return n.style.margin[e].unit == Unit::Auto;
}

double Border(FlexNode const& n, Edge e) {
    return std::max(0.0, n.style.border[e]);
}

double PaddingAndBorder(FlexNode const& n, Edge e, double widthBase) {
    double const padding = Resolve(n.style.padding[e], widthBase);
    return (IsDefined(padding) ? std::max(0.0, padding) : 0) + Border(n, e);
}

double PaddingAndBorderForAxis(FlexNode const& n, Axis a, double widthBase) {
    return PaddingAndBorder(n, LeadingEdge(a), widthBase) +
           PaddingAndBorder(n, TrailingEdge(a), widthBase);
}

double Gap(FlexNode const& n, Axis a) {
    return std::max(0.0, a == Axis::Row ? n.style.columnGap : n.style.rowGap);
}

double FlexGrow(FlexNode const& n) {
    if (n.style.flexGrow) {
        return *n.style.flexGrow;
    }
    return n.style.flex && *n.style.flex > 0 ? *n.style.flex : 0;
}

double FlexShrink(FlexNode const& n) {
    if (n.style.flexShrink) {
        return *n.style.flexShrink;
    }
    return n.style.flex && *n.style.flex < 0 ? -*n.style.flex : 0;
}

Length FlexBasis(FlexNode const& n) {
    Length const basis = n.style.flexBasis;
    if (basis.unit == Unit::Point || basis.unit == Unit::Percent) {
        return basis;
    }
    return n.style.flex && *n.style.flex > 0 ? Length::Points(0) : Length::Auto();
}

Align AlignmentOf(FlexNode const& parent, FlexNode const& child) {
    return child.style.alignSelf == Align::Auto ? parent.style.alignItems : child.style.alignSelf;
}

double BoundWithinMinMax(FlexNode const& n, Axis a, double value, double axisBase) {
    double const max = Resolve(MaxDimension(n.style, a), axisBase);
    double const min = Resolve(MinDimension(n.style, a), axisBase);
    double bound = value;
    if (max >= 0 && bound > max) {
        bound = max;
    }
    if (min >= 0 && bound < min) {
        bound = min;
    }
    return bound;
}

double Bound(FlexNode const& n, Axis a, double value, double axisBase, double widthBase) {
    double const bound = BoundWithinMinMax(n, a, value, axisBase);
    double const floor = PaddingAndBorderForAxis(n, a, widthBase);
    return IsDefined(bound) ? std::max(bound, floor) : floor;
}

double& MeasuredSize(FlexNode& n, Axis a) {
    return a == Axis::Row ? n.layout.width : n.layout.height;
}

double MeasuredSize(FlexNode const& n, Axis a) {
    return a == Axis::Row ? n.layout.width : n.layout.height;
}

double& Position(FlexNode& n, Axis a) {
    return a == Axis::Row ? n.layout.left : n.layout.top;
}

} // namespace platform::ui::flex
