/*
 * Turns the lengths in a flex node's style into plain numbers for one layout axis. Resolve handles
 * units, the Resolved functions add padding and border for content-box nodes, and Bound clamps a
 * candidate size with the results. A missing value travels through as NaN, so callers test
 * IsDefined or rely on comparisons with NaN being false. The functions only read the node, except
 * that MeasuredSize and Position can hand out references into its layout for the caller to write
 * through.
 */
#include "resolved_style.h"

#include <algorithm>

namespace platform::ui::flex {

// An undefined base needs no test of its own: NaN carries through the multiplication. 25 percent
// of 200 gives 50.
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

// Looks at the style's size before padding and border are added, so a content-box width of -5 with
// 10 of padding is not definite, although its border box would come to 5.
bool IsDimensionDefinite(FlexNode const& n, Axis a, double base) {
    // The resolved size decides: a percentage of a base squeezed below zero (the inside of
    // a node smaller than its border) is no size.
    double const size = Resolve(Dimension(n.style, a), base);
    return IsDefined(size) && size >= 0;
}

namespace {

// Sizes in the style of a content-box node leave out its padding and border.
double ToBorderBox(FlexNode const& n, Axis a, double size, double widthBase) {
    // A content-box width of 100 with 10 of padding and 1 of border on both sides becomes 122. The
    // size may be a percentage of the axis base, while the padding is always taken of the width.
    if (n.style.boxSizing == BoxSizing::ContentBox && IsDefined(size)) {
        return size + PaddingAndBorderForAxis(n, a, widthBase);
    }
    return size;
}

} // namespace

double ResolvedDimension(FlexNode const& n, Axis a, double axisBase, double widthBase) {
    return ToBorderBox(n, a, Resolve(Dimension(n.style, a), axisBase), widthBase);
}

double ResolvedMinDimension(FlexNode const& n, Axis a, double axisBase, double widthBase) {
    return ToBorderBox(n, a, Resolve(MinDimension(n.style, a), axisBase), widthBase);
}

double ResolvedMaxDimension(FlexNode const& n, Axis a, double axisBase, double widthBase) {
    return ToBorderBox(n, a, Resolve(MaxDimension(n.style, a), axisBase), widthBase);
}

double ResolvedFlexBasis(FlexNode const& n, Axis main, double mainBase, double widthBase) {
    return ToBorderBox(n, main, Resolve(FlexBasis(n), mainBase), widthBase);
}

double AspectRatio(FlexNode const& n) {
    // A ratio of 0 would make one side infinite; it counts as none.
    return n.style.aspectRatio && *n.style.aspectRatio != 0 ? *n.style.aspectRatio : kUndefined;
}

bool IsDisplayed(FlexNode const& n) {
    return n.style.display != Display::None;
}

bool IsInFlow(FlexNode const& n) {
    return IsDisplayed(n) && n.style.position != PositionType::Absolute;
}

double Margin(FlexNode const& n, Edge e, double widthBase) {
    // A negative margin is kept, unlike padding and border, which stop at 0.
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
    // Padding and border are floored separately, so a padding of -5 beside a border of 2 gives 2,
    // not 0.
    return (IsDefined(padding) ? std::max(0.0, padding) : 0) + Border(n, e);
}

double PaddingAndBorderForAxis(FlexNode const& n, Axis a, double widthBase) {
    return PaddingAndBorder(n, LeadingEdge(a), widthBase) +
           PaddingAndBorder(n, TrailingEdge(a), widthBase);
}

double Gap(FlexNode const& n, Axis a) {
    // Items that follow each other along a row are separated by the gap between columns, hence the
    // crossed names.
    return std::max(0.0, a == Axis::Row ? n.style.columnGap : n.style.rowGap);
}

double FlexGrow(FlexNode const& n) {
    // An explicit flexGrow wins even when it is 0; the flex shorthand is read only without it. A
    // flex of 2 means grow 2, shrink 0 and a basis of 0 points; a flex of -1 means grow 0, shrink
    // 1 and an auto basis.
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
    // Auto and undefined both count as no basis here and leave the choice to the flex shorthand.
    if (basis.unit == Unit::Point || basis.unit == Unit::Percent) {
        return basis;
    }
    return n.style.flex && *n.style.flex > 0 ? Length::Points(0) : Length::Auto();
}

Align AlignmentOf(FlexNode const& parent, FlexNode const& child) {
    return child.style.alignSelf == Align::Auto ? parent.style.alignItems : child.style.alignSelf;
}

double BoundWithinMinMax(FlexNode const& n, Axis a, double value, double axisBase,
                         double widthBase) {
    double const max = ResolvedMaxDimension(n, a, axisBase, widthBase);
    double const min = ResolvedMinDimension(n, a, axisBase, widthBase);
    // An unset limit is NaN and fails its comparison, so it has no effect, and neither does a
    // negative one. The order of the two tests matters when they conflict: with min 100 and max
    // 50, a value of 80 returns 50 and a value of 30 returns 100.
    if (max >= 0 && value > max) {
        return max;
    }
    if (min >= 0 && value < min) {
        return min;
    }
    return value;
}

double Bound(FlexNode const& n, Axis a, double value, double axisBase, double widthBase) {
    double const bound = BoundWithinMinMax(n, a, value, axisBase, widthBase);
    double const floor = PaddingAndBorderForAxis(n, a, widthBase);
    // The floor is applied last and beats the max: a max of 8 with 12 of padding and border gives
    // 12. An undefined value also comes out as the floor, so the result is a number whenever the
    // floor is.
    return IsDefined(bound) ? std::max(bound, floor) : floor;
}

double& MeasuredSize(FlexNode& n, Axis a) {
    return a == Axis::Row ? n.layout.width : n.layout.height;
}

double MeasuredSize(FlexNode const& n, Axis a) {
    return a == Axis::Row ? n.layout.width : n.layout.height;
}

// Left or top even in a reversed flex direction, since an Axis carries no direction.
double& Position(FlexNode& n, Axis a) {
    return a == Axis::Row ? n.layout.left : n.layout.top;
}

} // namespace platform::ui::flex
