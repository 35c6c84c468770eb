/*
 * Computes a flexbox layout for a tree of nodes, then rounds it to the pixel grid. A node is sized
 * by its measure callback, by its padding if it has no children, or else by a container run: flex
 * bases, lines, flexing, justification, alignment, and absolute children last. Containers call
 * back into Layout for their children, so constraints travel down and sizes come back up through
 * the frames. The nodes also hold the pass's working state (flex basis, line index, cached
 * measurements), so LayoutRoot has to clear what an earlier pass left before sizing starts.
 */
#include "platform/ui/flex/calculate_layout.h"

#include "pixel_grid.h"
#include "resolved_style.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui::flex {
namespace {

// The children of one flex line and what laying them out along it has found.
struct FlexLine {
    // Points into the container's children, which must stay in place while the line is in use.
    // Hidden and absolute children are left out, so the list can be empty.
    std::vector<FlexNode*> items;
    // Index of the child that starts the next line. It counts the skipped children too, so it can
    // exceed the start plus the number of items.
    size_t end = 0;
    double sizeConsumed = 0;
    double totalGrow = 0;
    // A sum of negative terms, minus the shrink factor times the flex basis. Dividing a negative
    // free space by it gives a positive ratio.
    double totalShrinkScaled = 0;
    double remainingFreeSpace = 0;
    // The running position while JustifyMainAxis walks the items, and the length of the line with
    // the container's padding and border once it is done.
    double mainDim = 0;
    // The largest outer cross size among the items, without the container's padding.
    // LayoutContainer may then replace or bound it.
    double crossDim = 0;
};

// Two undefined sizes count as equal, and an undefined one differs from a defined one. The
// tolerance keeps small floating-point differences from causing another layout in AlignLines.
bool NearlyEqual(double a, double b) {
    if (IsDefined(a) && IsDefined(b)) {
        return std::fabs(a - b) < 0.0001;
    }
    return !IsDefined(a) && !IsDefined(b);
}

// Caps a size that a measurement may use at the node's max size, which also makes an
// unlimited measurement one within the max.
void ConstrainToMax(FlexNode const& n, Axis a, double axisBase, double widthBase, MeasureMode& mode,
                    double& size) {
    // The margin is added because the sizes passed in are outer sizes: a max of 100 with margins
    // of 10 in total caps the size at 110.
    double const max =
        ResolvedMaxDimension(n, a, axisBase, widthBase) + MarginForAxis(n, a, widthBase);
    switch (mode) {
    case MeasureMode::Exactly:
    case MeasureMode::AtMost:
        // Written as a negated comparison so that a NaN size, for which every comparison is false,
        // takes the max as well.
        if (IsDefined(max) && !(size < max)) {
            size = max;
        }
        break;
    case MeasureMode::Undefined:
        if (IsDefined(max)) {
            mode = MeasureMode::AtMost;
            size = max;
        }
        break;
    }
}

// The room inside the padding and border, kept within the node's own min and max.
double AvailableInner(FlexNode const& n, Axis a, double available, double paddingAndBorder,
                      double axisBase, double widthBase) {
    // Min and max describe the whole box, so padding and border come off them too: 300 available,
    // a max of 200 and padding of 20 give the smaller of 280 and 180. An undefined size skips the
    // limits and stays undefined.
    double inner = available - paddingAndBorder;
    if (IsDefined(inner)) {
        double const min = ResolvedMinDimension(n, a, axisBase, widthBase);
        double const max = ResolvedMaxDimension(n, a, axisBase, widthBase);
        double const minInner = IsDefined(min) ? min - paddingAndBorder : 0;
        if (IsDefined(max)) {
            inner = std::min(inner, max - paddingAndBorder);
        }
        // Applied after the max, so the min wins when the two conflict. Without a min the floor is
        // 0, which keeps a box smaller than its padding from offering negative room.
        inner = std::max(inner, minInner);
    }
    return inner;
}

// A node that is not displayed, and everything in it, has an empty frame at its
// parent's origin.
void ZeroLayout(FlexNode& n) {
    // Frames stay in the nodes between passes, so descendants would otherwise keep the ones they
    // had while displayed.
    n.layout = {};
    for (FlexNode& child : n.children) {
        ZeroLayout(child);
    }
}

// Decides whether CollectLine adds a child's factors to the totals of its line. One factor other
// than 0 is enough.
bool IsFlexible(FlexNode const& n) {
    return n.style.position != PositionType::Absolute && (FlexGrow(n) != 0 || FlexShrink(n) != 0);
}

// A relative node's offset on an axis: the leading inset, or else minus the trailing one.
double RelativeOffset(FlexNode const& n, Axis a, double axisBase) {
    double const leading = Resolve(n.style.inset[LeadingEdge(a)], axisBase);
    // With both insets set the trailing one is ignored: leading 5 and trailing 8 move the node by
    // 5, while trailing 8 alone moves it by -8.
    if (IsDefined(leading)) {
        return leading;
    }
    double const trailing = Resolve(n.style.inset[TrailingEdge(a)], axisBase);
    return IsDefined(trailing) ? -trailing : 0;
}

} // namespace

// The flexbox algorithm in the order of its steps, as yoga runs them. Every call sizes
// `node` into its frame; a call with `performLayout` also places its descendants.
// Available sizes include the node's margins.
class LayoutPass {
public:
    static void Layout(FlexNode& node, double availableWidth, double availableHeight,
                       MeasureMode widthMode, MeasureMode heightMode, double ownerWidth,
                       double ownerHeight, bool performLayout);
    static void LayoutRoot(FlexNode& root, double width, double height);

private:
    static void LayoutNow(FlexNode& node, double availableWidth, double availableHeight,
                          MeasureMode widthMode, MeasureMode heightMode, double ownerWidth,
                          double ownerHeight, bool performLayout);
    // One container's layout in progress.
    struct Container {
        FlexNode& node;
        FlexDirection direction;
        Axis main;
        Axis cross;
        bool isMainRow;
        bool wrap;
        // Can change during the run: LayoutContainer turns AtMost into Exactly when the items of a
        // wrapping container overflow, and the later steps read the new mode.
        MeasureMode mainMode;
        MeasureMode crossMode;
        MeasureMode widthMode;
        MeasureMode heightMode;
        // The base for the container's own margins, padding and border on both axes. Its children
        // in the flow resolve theirs against innerWidth instead.
        double ownerWidth;
        double mainOwnerSize;
        double crossOwnerSize;
        double innerWidth;
        double innerHeight;
        // Starts as the room inside the padding and is rewritten while lines are sized unless the
        // main mode is Exactly. innerWidth and innerHeight keep the values they started with, so
        // the two can differ after that.
        double innerMain;
        double innerCross;
        bool performLayout;
    };

    static void MarkChildren(FlexNode& node);
    static void MeasureLeaf(FlexNode& node, double width, double height, MeasureMode widthMode,
                            MeasureMode heightMode, double ownerWidth, double ownerHeight);
    static void LayoutContainer(FlexNode& node, double availableWidth, double availableHeight,
                                MeasureMode widthMode, MeasureMode heightMode, double ownerWidth,
                                double ownerHeight, bool performLayout);
    static double ComputeFlexBases(Container const& c);
    static void ComputeFlexBasis(Container const& c, FlexNode& child);
    static FlexLine CollectLine(Container const& c, size_t start, size_t lineIndex);
    static void ResolveFlexibleLengths(Container const& c, FlexLine& line, bool flexBasisOverflows);
    static void DistributeFirstPass(Container const& c, FlexLine& line);
    static double DistributeSecondPass(Container const& c, FlexLine& line, bool flexBasisOverflows);
    static void JustifyMainAxis(Container const& c, FlexLine& line);
    static void AlignCrossAxis(Container const& c, FlexLine const& line, double containerCross,
                               double linesCrossSoFar);
    static void AlignLines(Container const& c, size_t lineCount, double totalLineCross);
    static void LayoutAbsoluteChild(Container const& c, FlexNode& child);
    static void PlaceAbsoluteChild(Container const& c, FlexNode& child, Axis axis, bool isMain,
                                   double blockSize, double blockWidth);
};

// Clears the state of an earlier pass in the whole subtree before sizing begins. A cached
// measurement or basis left in place could answer for a style that has changed since.
void LayoutPass::MarkChildren(FlexNode& node) {
    for (FlexNode& child : node.children) {
        child.isRoot_ = false;
        child.hasFlexBasis_ = false;
        child.measurementCount_ = 0;
        MarkChildren(child);
    }
}

// Turns the size given by the caller into one constraint per axis. A definite style size comes
// first, then a max size, then the given size, and an axis with none of these is unconstrained.
void LayoutPass::LayoutRoot(FlexNode& root, double width, double height) {
    root.isRoot_ = true;
    root.hasFlexBasis_ = false;
    root.measurementCount_ = 0;
    MarkChildren(root);
    double w = width;
    double h = height;
    MeasureMode wm = IsDefined(w) ? MeasureMode::Exactly : MeasureMode::Undefined;
    MeasureMode hm = IsDefined(h) ? MeasureMode::Exactly : MeasureMode::Undefined;
    if (IsDimensionDefinite(root, Axis::Row, width)) {
        // Layout takes sizes with margins included, so they are added here: a resolved width of
        // 250 with margins of 10 on both sides is passed as 270.
        w = ResolvedDimension(root, Axis::Row, width, width) +
            MarginForAxis(root, Axis::Row, width);
        wm = MeasureMode::Exactly;
    } else if (double const max = ResolvedMaxDimension(root, Axis::Row, width, width);
               IsDefined(max)) {
        // The max replaces even a defined width, and as an upper limit rather than a fixed size.
        // With 500 given and a max of 300, the root is sized by its content within 300 instead of
        // filling the 500.
        w = max;
        wm = MeasureMode::AtMost;
    }
    if (IsDimensionDefinite(root, Axis::Column, height)) {
        h = ResolvedDimension(root, Axis::Column, height, width) +
            MarginForAxis(root, Axis::Column, width);
        hm = MeasureMode::Exactly;
    } else if (double const max = ResolvedMaxDimension(root, Axis::Column, height, width);
               IsDefined(max)) {
        h = max;
        hm = MeasureMode::AtMost;
    }
    Layout(root, w, h, wm, hm, width, height, true);
    // No container places the root, so its margins and relative offset are applied here, after
    // Layout. The top margin resolves against the width, as margins do on both axes.
    root.layout.left = Margin(root, kLeft, width) + RelativeOffset(root, Axis::Row, width);
    root.layout.top = Margin(root, kTop, width) + RelativeOffset(root, Axis::Column, height);
}

// The entry point for each step of the recursion. Measuring the same child repeatedly is common,
// since a basis, a flexed size and a stretched size may each need it, and the cache keeps nested
// containers from multiplying that work.
void LayoutPass::Layout(FlexNode& node, double availableWidth, double availableHeight,
                        MeasureMode widthMode, MeasureMode heightMode, double ownerWidth,
                        double ownerHeight, bool performLayout) {
    // A placing call skips the cache: a cached answer holds the node's own size and would leave
    // its descendants without positions.
    if (performLayout) {
        LayoutNow(node, availableWidth, availableHeight, widthMode, heightMode, ownerWidth,
                  ownerHeight, true);
        return;
    }
    // NaN is not equal to itself, so without the second test a measurement with an unconstrained
    // axis would not be found again.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (uint8_t n = 0; n < node.measurementCount_; ++n) {
        auto const& m = node.measurements_[n];
        // The modes have to match along with the sizes, since 100 is a fixed size under Exactly
        // and a ceiling under AtMost. The owner sizes count because percentages resolve against
        // them.
        if (m.widthMode == widthMode && m.heightMode == heightMode &&
            same(m.availableWidth, availableWidth) && same(m.availableHeight, availableHeight) &&
            same(m.ownerWidth, ownerWidth) && same(m.ownerHeight, ownerHeight)) {
            // The frame may hold the result of a different measurement by now, so a hit has to
            // write the size back for the caller to read.
            node.layout.width = m.width;
            node.layout.height = m.height;
            return;
        }
    }
    LayoutNow(node, availableWidth, availableHeight, widthMode, heightMode, ownerWidth, ownerHeight,
              false);
    // Built after LayoutNow because the measured size is read from the frame that the call leaves
    // behind.
    const FlexNode::Measurement measured{availableWidth,    availableHeight,   widthMode,
                                         heightMode,        ownerWidth,        ownerHeight,
                                         node.layout.width, node.layout.height};
    if (node.measurementCount_ < node.measurements_.size()) {
        node.measurements_[node.measurementCount_++] = measured;
    } else {
        // A full cache overwrites its entries in turn: with room for four, index 3 would be
        // followed by index 0.
        node.measurements_[node.nextMeasurement_] = measured;
        node.nextMeasurement_ = uint8_t((node.nextMeasurement_ + 1) % node.measurements_.size());
    }
}

// Picks the cheapest way to size the node: the measure callback, the padding of a node without
// children, the shortcut for a measurement that is already decided, or the full container run.
void LayoutPass::LayoutNow(FlexNode& node, double availableWidth, double availableHeight,
                           MeasureMode widthMode, MeasureMode heightMode, double ownerWidth,
                           double ownerHeight, bool performLayout) {
    // Frames exclude margins, so the margins come off here. LayoutContainer is passed the original
    // sizes and subtracts the margins itself.
    double const width = availableWidth - MarginForAxis(node, Axis::Row, ownerWidth);
    double const height = availableHeight - MarginForAxis(node, Axis::Column, ownerWidth);
    // Tested before the children, so a node with a callback is treated as a leaf even if it has
    // some, and they are not visited.
    if (node.measure) {
        MeasureLeaf(node, width, height, widthMode, heightMode, ownerWidth, ownerHeight);
        return;
    }
    if (node.children.empty()) {
        // An axis that is not fixed shrinks to padding and border, as there is no content: padding
        // of 8 on both sides gives 16 before Bound applies the limits.
        bool const fitWidth = widthMode != MeasureMode::Exactly;
        bool const fitHeight = heightMode != MeasureMode::Exactly;
        node.layout.width =
            Bound(node, Axis::Row,
                  fitWidth ? PaddingAndBorderForAxis(node, Axis::Row, ownerWidth) : width,
                  ownerWidth, ownerWidth);
        node.layout.height =
            Bound(node, Axis::Column,
                  fitHeight ? PaddingAndBorderForAxis(node, Axis::Column, ownerWidth) : height,
                  ownerHeight, ownerWidth);
        return;
    }
    // A measurement whose answer the available sizes already give needs no children.
    bool const noWidth = IsDefined(width) && widthMode == MeasureMode::AtMost && width <= 0;
    bool const noHeight = IsDefined(height) && heightMode == MeasureMode::AtMost && height <= 0;
    bool const exact = widthMode == MeasureMode::Exactly && heightMode == MeasureMode::Exactly;
    // Limited to measurements, because a placing call has to reach the descendants even when this
    // node's size is already known.
    if (!performLayout && (noWidth || noHeight || exact)) {
        // Margins larger than an upper limit leave a negative width, such as 10 - 16 = -6, which
        // becomes 0 before it reaches Bound. An undefined width becomes 0 as well.
        bool const zeroWidth = !IsDefined(width) || (widthMode == MeasureMode::AtMost && width < 0);
        bool const zeroHeight =
            !IsDefined(height) || (heightMode == MeasureMode::AtMost && height < 0);
        node.layout.width = Bound(node, Axis::Row, zeroWidth ? 0 : width, ownerWidth, ownerWidth);
        node.layout.height =
            Bound(node, Axis::Column, zeroHeight ? 0 : height, ownerHeight, ownerWidth);
        return;
    }
    LayoutContainer(node, availableWidth, availableHeight, widthMode, heightMode, ownerWidth,
                    ownerHeight, performLayout);
}

// Translates between the box sizes used by the layout and the content sizes used by the callback:
// padding and border come off before the call and are added to its answer. With both axes fixed
// the answer could not matter, so the callback is not called.
void LayoutPass::MeasureLeaf(FlexNode& node, double width, double height, MeasureMode widthMode,
                             MeasureMode heightMode, double ownerWidth, double ownerHeight) {
    double const paddingRow = PaddingAndBorderForAxis(node, Axis::Row, ownerWidth);
    double const paddingColumn = PaddingAndBorderForAxis(node, Axis::Column, ownerWidth);
    if (widthMode == MeasureMode::Exactly && heightMode == MeasureMode::Exactly) {
        node.layout.width = Bound(node, Axis::Row, width, ownerWidth, ownerWidth);
        node.layout.height = Bound(node, Axis::Column, height, ownerHeight, ownerWidth);
        return;
    }
    // Room smaller than the padding becomes 0, so the callback gets no negative size: a width of
    // 10 with padding of 16 is passed as 0. An undefined size is passed on as it is, together with
    // its mode.
    double const innerWidth = IsDefined(width) ? std::max(0.0, width - paddingRow) : width;
    double const innerHeight = IsDefined(height) ? std::max(0.0, height - paddingColumn) : height;
    FlexSize const content = node.measure(innerWidth, widthMode, innerHeight, heightMode);
    // A fixed axis ignores what the callback returned for it. The answer counts for the other axis
    // alone, as when text of a given width reports its height.
    node.layout.width = Bound(
        node, Axis::Row, widthMode == MeasureMode::Exactly ? width : content.width + paddingRow,
        ownerWidth, ownerWidth);
    node.layout.height =
        Bound(node, Axis::Column,
              heightMode == MeasureMode::Exactly ? height : content.height + paddingColumn,
              ownerHeight, ownerWidth);
}

// Runs the steps in the order they depend on each other. Bases come before lines, which are broken
// by them; flexing comes before justification, which reads the flexed sizes; and the node's own
// size is settled before reversed positions and absolute children, which are measured from its far
// edge.
void LayoutPass::LayoutContainer(FlexNode& node, double availableWidth, double availableHeight,
                                 MeasureMode widthMode, MeasureMode heightMode, double ownerWidth,
                                 double ownerHeight, bool performLayout) {
    FlexStyle const& s = node.style;
    FlexDirection const direction = s.flexDirection;
    Axis const main = AxisOf(direction);
    Axis const cross = Cross(main);
    bool const isMainRow = main == Axis::Row;
    double const paddingRow = PaddingAndBorderForAxis(node, Axis::Row, ownerWidth);
    double const paddingColumn = PaddingAndBorderForAxis(node, Axis::Column, ownerWidth);
    double const marginRow = MarginForAxis(node, Axis::Row, ownerWidth);
    double const marginColumn = MarginForAxis(node, Axis::Column, ownerWidth);
    double const innerWidth = AvailableInner(node, Axis::Row, availableWidth - marginRow,
                                             paddingRow, ownerWidth, ownerWidth);
    double const innerHeight = AvailableInner(node, Axis::Column, availableHeight - marginColumn,
                                              paddingColumn, ownerHeight, ownerWidth);
    // The initializers go by position and must follow the order of Container's fields. Many
    // neighbours share a type, so two swapped values would still compile.
    Container c{node,
                direction,
                main,
                cross,
                isMainRow,
                s.flexWrap == FlexWrap::Wrap,
                isMainRow ? widthMode : heightMode,
                isMainRow ? heightMode : widthMode,
                widthMode,
                heightMode,
                ownerWidth,
                isMainRow ? ownerWidth : ownerHeight,
                isMainRow ? ownerHeight : ownerWidth,
                innerWidth,
                innerHeight,
                isMainRow ? innerWidth : innerHeight,
                isMainRow ? innerHeight : innerWidth,
                performLayout};
    double const paddingMain = isMainRow ? paddingRow : paddingColumn;
    double const paddingCross = isMainRow ? paddingColumn : paddingRow;

    double const totalOuterFlexBasis = ComputeFlexBases(c);
    // Without a limit on the main axis nothing can overflow, so the mode is tested along with the
    // total.
    bool const flexBasisOverflows =
        c.mainMode != MeasureMode::Undefined && totalOuterFlexBasis > c.innerMain;
    if (c.wrap && flexBasisOverflows && c.mainMode == MeasureMode::AtMost) {
        // Content too long for one line makes a wrapping container take the full size offered,
        // which gives its lines a fixed length to break against. Three items of 60 within at most
        // 150 make a line of two and a line of one, in a container 150 long.
        c.mainMode = MeasureMode::Exactly;
    }

    size_t lineCount = 0;
    double totalLineCross = 0;
    double maxLineMain = 0;
    double const crossGap = Gap(node, cross);
    for (size_t start = 0; start < node.children.size(); ++lineCount) {
        FlexLine line = CollectLine(c, start, lineCount);
        // The next line starts at the child that did not fit. CollectLine moves past at least one
        // child per call, so the loop ends.
        start = line.end;

        // An unconstrained main size is the content's, within the node's min and max: there
        // is no room for the children to grow into. The room offered stays the node's inner
        // size only when both the node and its children could grow.
        bool sizedByContent = false;
        if (c.mainMode != MeasureMode::Exactly) {
            double const minInner =
                ResolvedMinDimension(node, main, c.mainOwnerSize, ownerWidth) - paddingMain;
            double const maxInner =
                ResolvedMaxDimension(node, main, c.mainOwnerSize, ownerWidth) - paddingMain;
            // The line's length is compared with limits that have the padding taken off, since
            // sizeConsumed covers the items, their margins and the gaps but not the container's
            // padding.
            if (IsDefined(minInner) && line.sizeConsumed < minInner) {
                c.innerMain = minInner;
            } else if (IsDefined(maxInner) && line.sizeConsumed > maxInner) {
                c.innerMain = maxInner;
            } else {
                if (line.totalGrow == 0 || FlexGrow(node) == 0 || node.isRoot_) {
                    c.innerMain = line.sizeConsumed;
                }
                sizedByContent = true;
            }
        }
        if (!sizedByContent && IsDefined(c.innerMain)) {
            // With 300 inside and 240 consumed, 60 is left to grow into; with 340 consumed, -40
            // has to be shrunk away. A line sized by its content keeps the initial 0.
            line.remainingFreeSpace = c.innerMain - line.sizeConsumed;
        } else if (line.sizeConsumed < 0) {
            // Negative margins can take the consumed length below 0. The free space then makes up
            // the difference: -20 consumed gives 20.
            line.remainingFreeSpace = -line.sizeConsumed;
        }

        // A measurement with a fixed cross size needs no flexed children. JustifyMainAxis repeats
        // this test and then adds up the flex bases, so the two conditions must stay the same, or
        // it would read child sizes that were not computed.
        bool const canSkipFlex = !performLayout && c.crossMode == MeasureMode::Exactly;
        if (!canSkipFlex) {
            ResolveFlexibleLengths(c, line, flexBasisOverflows);
        }
        JustifyMainAxis(c, line);

        double containerCross = c.innerCross;
        if (c.crossMode != MeasureMode::Exactly) {
            // Bound works on the whole box, so the padding is added before it and taken off after:
            // items of 40 with padding of 10 and a min size of 80 leave 70 inside.
            containerCross =
                Bound(node, cross, line.crossDim + paddingCross, c.crossOwnerSize, ownerWidth) -
                paddingCross;
        }
        // A single line fills a fixed cross size, so stretched children fill the container instead
        // of matching its largest item. Wrapped lines keep the size of their items, and AlignLines
        // shares out what is left.
        if (!c.wrap && c.crossMode == MeasureMode::Exactly) {
            line.crossDim = c.innerCross;
        }
        if (!c.wrap) {
            line.crossDim =
                Bound(node, cross, line.crossDim + paddingCross, c.crossOwnerSize, ownerWidth) -
                paddingCross;
        }
        if (performLayout) {
            // Takes the total of the lines before this one as the offset, so it has to run before
            // the total is increased.
            AlignCrossAxis(c, line, containerCross, totalLineCross);
        }
        // The gap counts for every line but the first: lines of 30 and 50 with a gap of 10 total
        // 90.
        totalLineCross += line.crossDim + (lineCount != 0 ? crossGap : 0);
        maxLineMain = std::max(maxLineMain, line.mainDim);
    }

    if (performLayout && c.wrap) {
        // Waits until every line is collected, because sharing the free cross space needs the
        // number of lines and their total. It replaces the cross positions that AlignCrossAxis
        // gave.
        AlignLines(c, lineCount, totalLineCross);
    }

    // Both axes are first set as if they were fixed. An axis that is not Exactly is overwritten
    // below, which also replaces a size computed from undefined room.
    node.layout.width = Bound(node, Axis::Row, availableWidth - marginRow, ownerWidth, ownerWidth);
    node.layout.height =
        Bound(node, Axis::Column, availableHeight - marginColumn, ownerHeight, ownerWidth);
    // Sized by its content within an "at most" size, a scrolling node stays within that
    // size and lets its content scroll; any other node grows with its content.
    auto const contentSized = [&](Axis axis, MeasureMode mode, double content, double inner,
                                  double axisBase, double padding) {
        if (s.overflow == Overflow::Scroll && mode == MeasureMode::AtMost) {
            double const bounded = BoundWithinMinMax(node, axis, content, axisBase, ownerWidth);
            // On the cross axis, content of 500 within 200 offered gives 200 here, where a node
            // that does not scroll would take 500. The outer max keeps the box at least as large
            // as its padding and border.
            return std::max(std::min(inner + padding, bounded), padding);
        }
        return Bound(node, axis, content, axisBase, ownerWidth);
    };
    if (c.mainMode != MeasureMode::Exactly) {
        MeasuredSize(node, main) =
            contentSized(main, c.mainMode, maxLineMain, c.innerMain, c.mainOwnerSize, paddingMain);
    }
    if (c.crossMode != MeasureMode::Exactly) {
        MeasuredSize(node, cross) = contentSized(cross, c.crossMode, totalLineCross + paddingCross,
                                                 c.innerCross, c.crossOwnerSize, paddingCross);
    }

    // The node's own size is all that a measurement is asked for, so the work on positions is
    // skipped.
    if (!performLayout) {
        return;
    }
    for (FlexNode& child : node.children) {
        if (!IsInFlow(child)) {
            continue;
        }
        if (IsReverse(direction)) {
            // JustifyMainAxis counts from the edge where the flow starts, so a reversed direction
            // is mirrored once the node's size is final: in a node of 300, a child of 50 at 20
            // moves to 230. Doing this after the relative offsets would mirror them too.
            Position(child, main) =
                MeasuredSize(node, main) - MeasuredSize(child, main) - Position(child, main);
        }
        child.layout.left += RelativeOffset(child, Axis::Row, innerWidth);
        child.layout.top += RelativeOffset(child, Axis::Column, innerHeight);
    }
    // A separate loop after the node's size is final, because absolute children are sized and
    // placed against it.
    for (FlexNode& child : node.children) {
        if (IsDisplayed(child) && child.style.position == PositionType::Absolute) {
            LayoutAbsoluteChild(c, child);
        }
    }
}

// Adds up the outer bases of the children in the flow, which tells LayoutContainer whether they
// overflow. Hidden children are emptied on the way, so they need no attention in the later steps.
double LayoutPass::ComputeFlexBases(Container const& c) {
    double total = 0;
    for (FlexNode& child : c.node.children) {
        if (!IsDisplayed(child)) {
            ZeroLayout(child);
            continue;
        }
        if (child.style.position == PositionType::Absolute) {
            continue;
        }
        ComputeFlexBasis(c, child);
        total += child.flexBasis_ + MarginForAxis(child, c.main, c.innerWidth);
    }
    return total;
}

// Finds the main size a child starts from before it grows or shrinks: the flex basis from the
// style, then a definite main size, then a measurement of its content. The first two avoid
// descending into the child.
void LayoutPass::ComputeFlexBasis(Container const& c, FlexNode& child) {
    double const width = c.innerWidth;
    double const height = c.innerHeight;
    double const mainSize = c.isMainRow ? width : height;
    double const basis = ResolvedFlexBasis(child, c.main, mainSize, width);
    bool const rowDefinite = IsDimensionDefinite(child, Axis::Row, width);
    bool const columnDefinite = IsDimensionDefinite(child, Axis::Column, height);
    double const paddingMain = PaddingAndBorderForAxis(child, c.main, width);
    // Read before the flag is set, to tell the first visit from later ones. The flag is set ahead
    // of the early returns, so a basis found in any of the ways below counts as known.
    bool const hadFlexBasis = child.hasFlexBasis_;
    child.hasFlexBasis_ = true;
    if (IsDefined(basis) && IsDefined(mainSize)) {
        // Yoga resolves a flex basis the style sets only the first time the node is
        // measured in a layout; later measurements keep that basis, even one measured from
        // content while the main size was unknown (inside a scrolling parent).
        if (!hadFlexBasis) {
            // A box cannot be smaller than its own padding and border: a basis of 10 with padding
            // of 24 in total starts at 24.
            child.flexBasis_ = std::max(basis, paddingMain);
        }
        return;
    }
    if (c.isMainRow && rowDefinite) {
        child.flexBasis_ = std::max(ResolvedDimension(child, Axis::Row, width, width), paddingMain);
        return;
    }
    if (!c.isMainRow && columnDefinite) {
        child.flexBasis_ =
            std::max(ResolvedDimension(child, Axis::Column, height, width), paddingMain);
        return;
    }
    // The child has to be measured from here on. Both axes start out unlimited and the steps below
    // narrow them: definite sizes, the room offered, the ratio, stretching and the max sizes.
    // Later steps overwrite earlier ones, so their order matters.
    double childWidth = kUndefined;
    double childHeight = kUndefined;
    MeasureMode widthMode = MeasureMode::Undefined;
    MeasureMode heightMode = MeasureMode::Undefined;
    double const marginRow = MarginForAxis(child, Axis::Row, width);
    double const marginColumn = MarginForAxis(child, Axis::Column, width);
    if (rowDefinite) {
        childWidth = ResolvedDimension(child, Axis::Row, width, width) + marginRow;
        widthMode = MeasureMode::Exactly;
    }
    if (columnDefinite) {
        childHeight = ResolvedDimension(child, Axis::Column, height, width) + marginColumn;
        heightMode = MeasureMode::Exactly;
    }
    // A scrolling container's content may run past it along its main axis, so that is the
    // one length its children are not held within.
    bool const scrolls = c.node.style.overflow == Overflow::Scroll;
    if (!IsDefined(childWidth) && IsDefined(width) && !(scrolls && c.isMainRow)) {
        childWidth = width;
        widthMode = MeasureMode::AtMost;
    }
    if (!IsDefined(childHeight) && IsDefined(height) && !(scrolls && !c.isMainRow)) {
        childHeight = height;
        heightMode = MeasureMode::AtMost;
    }
    // The cross size the style sets gives the main size through the ratio.
    double const ratio = AspectRatio(child);
    if (IsDefined(ratio)) {
        if (!c.isMainRow && widthMode == MeasureMode::Exactly) {
            // The ratio is width over height and applies without margins: an outer width of 120
            // with margins of 20 and a ratio of 2 gives (120 - 20) / 2 = 50, plus the column
            // margins.
            childHeight = marginColumn + (childWidth - marginRow) / ratio;
            heightMode = MeasureMode::Exactly;
        } else if (c.isMainRow && heightMode == MeasureMode::Exactly) {
            childWidth = marginRow + (childHeight - marginColumn) * ratio;
            widthMode = MeasureMode::Exactly;
        }
    }
    // So does a stretched cross size; yoga leaves the margins out of the main size here,
    // which only the ratio's main size shows.
    bool const stretches = AlignmentOf(c.node, child) == Align::Stretch;
    // Stretching can fix the child's width here because the container's own width is Exactly.
    // Under any other mode the cross size of the line is not known yet, and the child is measured
    // without it.
    if (!c.isMainRow && IsDefined(width) && !rowDefinite && c.widthMode == MeasureMode::Exactly &&
        stretches) {
        childWidth = width;
        widthMode = MeasureMode::Exactly;
        if (IsDefined(ratio)) {
            childHeight = (childWidth - marginRow) / ratio;
            heightMode = MeasureMode::Exactly;
        }
    }
    if (c.isMainRow && IsDefined(height) && !columnDefinite &&
        c.heightMode == MeasureMode::Exactly && stretches) {
        childHeight = height;
        heightMode = MeasureMode::Exactly;
        if (IsDefined(ratio)) {
            childWidth = (childHeight - marginColumn) * ratio;
            widthMode = MeasureMode::Exactly;
        }
    }
    // Comes last so that the max sizes also cap what the ratio or stretching produced. An axis
    // that is still unlimited becomes an AtMost one if it has a max.
    ConstrainToMax(child, Axis::Row, width, width, widthMode, childWidth);
    ConstrainToMax(child, Axis::Column, height, width, heightMode, childHeight);
    // A measurement alone: the child's final size is not known until the line has been flexed. The
    // result is left in the child's frame, where the next line reads it.
    Layout(child, childWidth, childHeight, widthMode, heightMode, width, height, false);
    child.flexBasis_ = std::max(MeasuredSize(child, c.main), paddingMain);
}

// Takes children from `start` until the next one would not fit, and adds up what flexing needs to
// know about them. A container that does not wrap gets all its children in one line.
FlexLine LayoutPass::CollectLine(Container const& c, size_t start, size_t lineIndex) {
    FlexLine line;
    double const gap = Gap(c.node, c.main);
    size_t i = start;
    for (; i < c.node.children.size(); ++i) {
        FlexNode& child = c.node.children[i];
        if (!IsInFlow(child)) {
            continue;
        }
        // The FlexLine is gone once its round of the loop ends, so AlignLines finds the members of
        // a line again through this index.
        child.lineIndex_ = lineIndex;
        double const margin = MarginForAxis(child, c.main, c.innerWidth);
        double const leadingGap = line.items.empty() ? 0 : gap;
        // The space an item occupies is its basis within its min and max, while the unclamped
        // flexBasis_ stays on the node for the later steps.
        double const basis =
            BoundWithinMinMax(child, c.main, child.flexBasis_, c.mainOwnerSize, c.innerWidth);
        double const outer = basis + margin + leadingGap;
        // With room for 200, a gap of 10 and items of 90, 90 and 50, the second brings the line to
        // 190 and the third would need 250, so it starts a new line. The first item is accepted at
        // any size, since otherwise an item longer than the container would stop all progress.
        if (c.wrap && !line.items.empty() && line.sizeConsumed + outer > c.innerMain) {
            break;
        }
        line.sizeConsumed += outer;
        if (IsFlexible(child)) {
            line.totalGrow += FlexGrow(child);
            // Shrinking is weighted by the basis, so that larger items give up more: bases of 100
            // and 200 with a shrink factor of 1 add up to -300.
            line.totalShrinkScaled += -FlexShrink(child) * child.flexBasis_;
        }
        line.items.push_back(&child);
    }
    line.end = i;
    // Factors that add up to less than 1 share only that fraction of the free space.
    if (line.totalGrow > 0 && line.totalGrow < 1) {
        line.totalGrow = 1;
    }
    if (line.totalShrinkScaled < 0 && line.totalShrinkScaled > -1) {
        line.totalShrinkScaled = -1;
    }
    return line;
}

void LayoutPass::ResolveFlexibleLengths(Container const& c, FlexLine& line,
                                        bool flexBasisOverflows) {
    // Kept aside because the first pass lowers remainingFreeSpace by what the stopped items take.
    double const original = line.remainingFreeSpace;
    DistributeFirstPass(c, line);
    double const distributed = DistributeSecondPass(c, line, flexBasisOverflows);
    // Counted from the original because `distributed` includes the stopped items as well. What is
    // left goes to JustifyMainAxis.
    line.remainingFreeSpace = original - distributed;
}

// Takes the items that a min or max size stops from flexing out of the sharing, so that
// the second pass shares the free space among the others only.
void LayoutPass::DistributeFirstPass(Container const& c, FlexLine& line) {
    double delta = 0;
    for (FlexNode* child : line.items) {
        double const basis =
            BoundWithinMinMax(*child, c.main, child->flexBasis_, c.mainOwnerSize, c.innerWidth);
        if (line.remainingFreeSpace < 0) {
            double const factor = -FlexShrink(*child) * basis;
            if (factor != 0) {
                // A free space of -30 over a total of -300 is 0.1. An item with a basis of 100 and
                // shrink 1 has a factor of -100, so it gives up 10 and tries 90.
                double const base =
                    basis + line.remainingFreeSpace / line.totalShrinkScaled * factor;
                double const bound = Bound(*child, c.main, base, c.innerMain, c.innerWidth);
                // A difference means that a limit stopped the item. It keeps the part of the
                // change it could take, counted in `delta`, and its factor leaves the total.
                if (base != bound) {
                    delta += bound - basis;
                    line.totalShrinkScaled -= -FlexShrink(*child) * child->flexBasis_;
                }
            }
        } else if (line.remainingFreeSpace > 0) {
            double const grow = FlexGrow(*child);
            if (grow != 0) {
                double const base = basis + line.remainingFreeSpace / line.totalGrow * grow;
                double const bound = Bound(*child, c.main, base, c.innerMain, c.innerWidth);
                if (base != bound) {
                    delta += bound - basis;
                    line.totalGrow -= grow;
                }
            }
        }
    }
    // Two items with a basis of 50 and grow 1 share 100, and the first has a max of 80: it takes
    // 30, its factor is removed, and the second pass has 70 for the other one.
    line.remainingFreeSpace -= delta;
}

// Gives every item its final main size, derives its cross size and lays it out. The items stopped
// in the first pass are not marked; they go through the same formula, and Bound holds them to
// their limit again. Returns the sum of the changes, negative when the line shrank.
double LayoutPass::DistributeSecondPass(Container const& c, FlexLine& line,
                                        bool flexBasisOverflows) {
    double distributed = 0;
    for (FlexNode* child : line.items) {
        double const basis =
            BoundWithinMinMax(*child, c.main, child->flexBasis_, c.mainOwnerSize, c.innerWidth);
        double mainSize = basis;
        if (line.remainingFreeSpace < 0) {
            double const factor = -FlexShrink(*child) * basis;
            if (factor != 0) {
                // The total is 0 when the first pass took out every shrinking item. The plain sum
                // avoids a division by 0: for a shrink factor of 1 it is 0, which Bound raises to
                // the item's smallest size.
                double const size =
                    line.totalShrinkScaled == 0
                        ? basis + factor
                        : basis + line.remainingFreeSpace / line.totalShrinkScaled * factor;
                mainSize = Bound(*child, c.main, size, c.innerMain, c.innerWidth);
            }
        } else if (line.remainingFreeSpace > 0) {
            double const grow = FlexGrow(*child);
            if (grow != 0) {
                mainSize =
                    Bound(*child, c.main, basis + line.remainingFreeSpace / line.totalGrow * grow,
                          c.innerMain, c.innerWidth);
            }
        }
        distributed += mainSize - basis;

        double childMain = mainSize + MarginForAxis(*child, c.main, c.innerWidth);
        double childCross = kUndefined;
        MeasureMode mainMode = MeasureMode::Exactly;
        MeasureMode crossMode = MeasureMode::Undefined;
        bool const crossDefinite = IsDimensionDefinite(*child, c.cross, c.innerCross);
        // An auto margin on the cross axis takes the free space there itself, so it cancels
        // stretching.
        bool const autoCrossMargin = IsMarginAuto(*child, LeadingEdge(c.cross)) ||
                                     IsMarginAuto(*child, TrailingEdge(c.cross));
        bool const stretches = AlignmentOf(c.node, *child) == Align::Stretch && !autoCrossMargin;
        double const ratio = AspectRatio(*child);
        if (IsDefined(ratio)) {
            // The flexed main size fixes the cross size, over any the style sets.
            childCross = (c.isMainRow ? mainSize / ratio : mainSize * ratio) +
                         MarginForAxis(*child, c.cross, c.innerWidth);
            crossMode = MeasureMode::Exactly;
        } else if (IsDefined(c.innerCross) && !crossDefinite &&
                   c.crossMode == MeasureMode::Exactly && !(c.wrap && flexBasisOverflows) &&
                   stretches) {
            // The container's full cross size is right for a stretched child if there is a single
            // line. When the bases overflow a wrapping container, several lines share that size,
            // so the child gets it as an upper limit in the next branch.
            childCross = c.innerCross;
            crossMode = MeasureMode::Exactly;
        } else if (!crossDefinite) {
            childCross = c.innerCross;
            crossMode = IsDefined(childCross) ? MeasureMode::AtMost : MeasureMode::Undefined;
        } else {
            Length const& dimension = Dimension(child->style, c.cross);
            childCross = ResolvedDimension(*child, c.cross, c.innerCross, c.innerWidth) +
                         MarginForAxis(*child, c.cross, c.innerWidth);
            // A percentage of a cross size that may still change is not a firm size, so the child
            // is measured without a limit on that axis.
            bool const loosePercent =
                dimension.unit == Unit::Percent && c.crossMode != MeasureMode::Exactly;
            crossMode = !IsDefined(childCross) || loosePercent ? MeasureMode::Undefined
                                                               : MeasureMode::Exactly;
        }
        // The main size counts as Exactly already, so a max can lower it here but not loosen its
        // mode.
        ConstrainToMax(*child, c.main, c.innerMain, c.innerWidth, mainMode, childMain);
        ConstrainToMax(*child, c.cross, c.innerCross, c.innerWidth, crossMode, childCross);
        // A stretched child is laid out for good once the line's cross size is known.
        bool const requiresStretch = !crossDefinite && stretches;
        // Layout takes width and height, so the main and cross values trade places when the
        // container is a column.
        Layout(*child, c.isMainRow ? childMain : childCross, c.isMainRow ? childCross : childMain,
               c.isMainRow ? mainMode : crossMode, c.isMainRow ? crossMode : mainMode, c.innerWidth,
               c.innerHeight, c.performLayout && !requiresStretch);
    }
    return distributed;
}

// Walks the line once to place the items along it and to find its length and cross size.
// Measurements need those two as well, so it runs for them too, but it writes positions for a
// placing call alone.
void LayoutPass::JustifyMainAxis(Container const& c, FlexLine& line) {
    FlexNode const& node = c.node;
    double const leadingPadding = PaddingAndBorder(node, FlexStartEdge(c.direction), c.ownerWidth);
    double const trailingPadding = PaddingAndBorder(node, FlexEndEdge(c.direction), c.ownerWidth);
    double freeSpace = line.remainingFreeSpace;
    // Content that fits in an "at most" size makes the node only as large as its content
    // (or its min size), so there is no free space to justify into beyond that.
    if (c.mainMode == MeasureMode::AtMost && freeSpace > 0) {
        double const min = ResolvedMinDimension(node, c.main, c.mainOwnerSize, c.ownerWidth);
        if (IsDefined(min)) {
            // With 200 inside and 150 of it free, the items occupy 50. A min size that leaves 80
            // inside then gives 30 to justify into.
            double const minInner = min - leadingPadding - trailingPadding;
            double const occupied = c.innerMain - freeSpace;
            freeSpace = std::max(0.0, minInner - occupied);
        } else {
            freeSpace = 0;
        }
    }
    Edge const startEdge = FlexStartEdge(c.direction);
    Edge const endEdge = FlexEndEdge(c.direction);
    size_t autoMargins = 0;
    for (FlexNode* child : line.items) {
        autoMargins += IsMarginAuto(*child, startEdge) ? 1 : 0;
        autoMargins += IsMarginAuto(*child, endEdge) ? 1 : 0;
    }
    double leading = 0;
    double between = Gap(node, c.main);
    double const count = static_cast<double>(line.items.size());
    // A line of no items (every child hidden or absolute) has nothing to spread.
    if (autoMargins == 0 && !line.items.empty()) {
        switch (node.style.justifyContent) {
        case Justify::FlexStart:
            break;
        case Justify::Center:
            // Free space can be negative: at -20 the items move back by 10 and run over both ends
            // equally.
            leading = freeSpace / 2;
            break;
        case Justify::FlexEnd:
            leading = freeSpace;
            break;
        // With 60 free and three items, space-between adds 30 between them, space-evenly puts 15
        // in every place, and space-around puts 10 at the ends and 20 between. A single item would
        // make space-between divide by 0, hence the test.
        case Justify::SpaceBetween:
            if (line.items.size() > 1) {
                between += std::max(freeSpace, 0.0) / (count - 1);
            }
            break;
        // Like space-between, these spread room only; overflowing items pack at the start.
        case Justify::SpaceEvenly:
            if (freeSpace > 0) {
                leading = freeSpace / (count + 1);
                between += leading;
            }
            break;
        case Justify::SpaceAround:
            if (freeSpace > 0) {
                leading = 0.5 * freeSpace / count;
                between += leading * 2;
            }
            break;
        }
    }
    // Free space of 60 over three auto margins is 20 for each, added on the side of the item where
    // the margin is.
    double const autoMarginSpace =
        autoMargins > 0 ? freeSpace / static_cast<double>(autoMargins) : 0;
    bool const canSkipFlex = !c.performLayout && c.crossMode == MeasureMode::Exactly;
    line.mainDim = leadingPadding + leading;
    line.crossDim = 0;
    for (FlexNode* child : line.items) {
        if (IsMarginAuto(*child, startEdge)) {
            line.mainDim += autoMarginSpace;
        }
        if (c.performLayout) {
            // Written before the item's own size is added, so mainDim is still the place where its
            // outer box begins.
            Position(*child, c.main) = Margin(*child, startEdge, c.innerWidth) + line.mainDim;
        }
        // No gap follows the last item, or the line would come out too long.
        if (child != line.items.back()) {
            line.mainDim += between;
        }
        if (IsMarginAuto(*child, endEdge)) {
            line.mainDim += autoMarginSpace;
        }
        if (canSkipFlex) {
            // The items were not flexed in this case, so their frames cannot be relied on, and the
            // flex basis stands in for the measured size.
            line.mainDim += MarginForAxis(*child, c.main, c.innerWidth) + child->flexBasis_;
            line.crossDim = c.innerCross;
        } else {
            line.mainDim +=
                MeasuredSize(*child, c.main) + MarginForAxis(*child, c.main, c.innerWidth);
            line.crossDim =
                std::max(line.crossDim, MeasuredSize(*child, c.cross) +
                                            MarginForAxis(*child, c.cross, c.innerWidth));
        }
    }
    // The main length includes the padding from here on, while crossDim does not, which is why
    // LayoutContainer adds paddingCross to the cross total alone.
    line.mainDim += trailingPadding;
}

// Sets the cross position of the items in one line. Stretched items were only measured while
// flexing, so they also get their final layout here, now that the cross size of the line is known.
void LayoutPass::AlignCrossAxis(Container const& c, FlexLine const& line, double containerCross,
                                double linesCrossSoFar) {
    Edge const leadingEdge = LeadingEdge(c.cross);
    Edge const trailingEdge = TrailingEdge(c.cross);
    for (FlexNode* child : line.items) {
        double leading = PaddingAndBorder(c.node, leadingEdge, c.ownerWidth);
        Align const align = AlignmentOf(c.node, *child);
        bool const autoLeading = IsMarginAuto(*child, leadingEdge);
        bool const autoTrailing = IsMarginAuto(*child, trailingEdge);
        if (align == Align::Stretch && !autoLeading && !autoTrailing) {
            // A child that sets its own cross size keeps it, and was already laid out for good in
            // DistributeSecondPass.
            if (!IsDimensionDefinite(*child, c.cross, c.innerCross)) {
                double const main = MeasuredSize(*child, c.main);
                double childMain = main + MarginForAxis(*child, c.main, c.innerWidth);
                // A child with a ratio keeps the cross size its main size gives it.
                double const ratio = AspectRatio(*child);
                double childCross = IsDefined(ratio)
                                        ? MarginForAxis(*child, c.cross, c.innerWidth) +
                                              (c.isMainRow ? main / ratio : main * ratio)
                                        : line.crossDim;
                MeasureMode mainMode = MeasureMode::Exactly;
                MeasureMode crossMode = MeasureMode::Exactly;
                ConstrainToMax(*child, c.main, c.innerMain, c.innerWidth, mainMode, childMain);
                ConstrainToMax(*child, c.cross, c.innerCross, c.innerWidth, crossMode, childCross);
                double const width = c.isMainRow ? childMain : childCross;
                double const height = c.isMainRow ? childCross : childMain;
                // When wrapped lines do not grow, the cross axis is passed as Undefined, so the
                // child is sized by its content there and not by the line.
                bool const crossDoesNotGrow = c.node.style.alignContent != Align::Stretch && c.wrap;
                MeasureMode const widthMode =
                    !IsDefined(width) || (!c.isMainRow && crossDoesNotGrow) ? MeasureMode::Undefined
                                                                            : MeasureMode::Exactly;
                MeasureMode const heightMode =
                    !IsDefined(height) || (c.isMainRow && crossDoesNotGrow) ? MeasureMode::Undefined
                                                                            : MeasureMode::Exactly;
                Layout(*child, width, height, widthMode, heightMode, c.innerWidth, c.innerHeight,
                       true);
            }
        } else {
            // In a container of 100, a child of 40 with margins of 10 in total leaves 50: centring
            // moves it by 25 and end alignment by 50. If the child is too large, auto margins stop
            // at 0, while centre and end let it run over the start edge.
            double const remaining = containerCross - MeasuredSize(*child, c.cross) -
                                     MarginForAxis(*child, c.cross, c.innerWidth);
            if (autoLeading && autoTrailing) {
                leading += std::max(0.0, remaining / 2);
            } else if (autoTrailing) {
                // The trailing margin takes the space; the child stays at the start.
            } else if (autoLeading) {
                leading += std::max(0.0, remaining);
            } else if (align == Align::Center) {
                leading += remaining / 2;
            } else if (align == Align::FlexEnd) {
                leading += remaining;
            }
        }
        // The lines before this one are counted without padding, so `leading` starts from the
        // container's own padding and border.
        Position(*child, c.cross) =
            Margin(*child, leadingEdge, c.innerWidth) + linesCrossSoFar + leading;
    }
}

// Places wrapped lines across the container by alignContent, and the children within
// their line by their alignment.
void LayoutPass::AlignLines(Container const& c, size_t lineCount, double totalLineCross) {
    FlexNode& node = c.node;
    Edge const leadingEdge = LeadingEdge(c.cross);
    Edge const trailingEdge = TrailingEdge(c.cross);
    double lead = PaddingAndBorder(node, leadingEdge, c.ownerWidth);
    // Stretch grows the lines; the space-* values put the room between them.
    double extraPerLine = 0;
    double betweenLines = 0;
    // At least 1, since LayoutNow sends nodes with children here and every line covers at least
    // one child, so the divisions below have no zero divisor.
    double const lines = static_cast<double>(lineCount);
    // An unconstrained cross size has no room to share, and the lines are stacked from the leading
    // edge.
    if (IsDefined(c.innerCross)) {
        double const remaining = c.innerCross - totalLineCross;
        // With 120 left and two lines, stretch adds 60 to each line, space-around puts 30 before
        // the first and 60 between, space-evenly 40 in both places, and space-between all 120
        // between them. Centre and end also accept a negative rest, which moves the lines past the
        // leading edge.
        switch (node.style.alignContent) {
        case Align::FlexEnd:
            lead += remaining;
            break;
        case Align::Center:
            lead += remaining / 2;
            break;
        case Align::Stretch:
            if (remaining > 0) {
                extraPerLine = remaining / lines;
            }
            break;
        // Lines that overflow stay packed at the start, as with space-between.
        case Align::SpaceAround:
            if (remaining > 0) {
                lead += remaining / (2 * lines);
                betweenLines = remaining / lines;
            }
            break;
        case Align::SpaceEvenly:
            if (remaining > 0) {
                lead += remaining / (lines + 1);
                betweenLines = remaining / (lines + 1);
            }
            break;
        case Align::SpaceBetween:
            if (remaining > 0 && lineCount > 1) {
                betweenLines = remaining / (lines - 1);
            }
            break;
        case Align::Auto:
        case Align::FlexStart:
            break;
        }
    }
    double const gap = Gap(node, c.cross);
    size_t end = 0;
    for (size_t i = 0; i < lineCount; ++i) {
        size_t const start = end;
        double lineSize = 0;
        size_t ii = start;
        for (; ii < node.children.size(); ++ii) {
            FlexNode const& child = node.children[ii];
            // Tested before the line index, because CollectLine sets no index on skipped children
            // and theirs may be from an earlier pass.
            if (!IsInFlow(child)) {
                continue;
            }
            if (child.lineIndex_ != i) {
                break;
            }
            // Read from the frames again rather than kept from the first loop, since
            // AlignCrossAxis may have changed the cross sizes by laying out stretched children.
            lineSize = std::max(lineSize, MeasuredSize(child, c.cross) +
                                              MarginForAxis(child, c.cross, c.innerWidth));
        }
        end = ii;
        lead += i != 0 ? gap : 0;
        lineSize += extraPerLine;
        for (size_t k = start; k < end; ++k) {
            FlexNode& child = node.children[k];
            if (!IsInFlow(child)) {
                continue;
            }
            double const size = MeasuredSize(child, c.cross);
            switch (AlignmentOf(node, child)) {
            case Align::Center:
                Position(child, c.cross) = lead + (lineSize - size) / 2;
                break;
            case Align::FlexEnd:
                Position(child, c.cross) =
                    lead + lineSize - Margin(child, trailingEdge, c.innerWidth) - size;
                break;
            case Align::Stretch:
                Position(child, c.cross) = lead + Margin(child, leadingEdge, c.innerWidth);
                if (!IsDimensionDefinite(child, c.cross, c.innerCross)) {
                    double const mainOuter =
                        MeasuredSize(child, c.main) + MarginForAxis(child, c.main, c.innerWidth);
                    double const width = c.isMainRow ? mainOuter : lineSize;
                    double const height = c.isMainRow ? lineSize : mainOuter;
                    // The line may have grown by its share of the free space since the child was
                    // stretched. A frame that already has the right size is kept, which saves
                    // laying out the subtree again.
                    if (!(NearlyEqual(width, child.layout.width) &&
                          NearlyEqual(height, child.layout.height))) {
                        Layout(child, width, height, MeasureMode::Exactly, MeasureMode::Exactly,
                               c.innerWidth, c.innerHeight, true);
                    }
                }
                break;
            // The space-* values spread lines, not children, so for a single child they act as
            // start.
            case Align::Auto:
            case Align::FlexStart:
            case Align::SpaceBetween:
            case Align::SpaceAround:
            case Align::SpaceEvenly:
                Position(child, c.cross) = lead + Margin(child, leadingEdge, c.innerWidth);
                break;
            }
        }
        // The gap is added at the top of the next round instead, so none follows the last line.
        lead += lineSize + betweenLines;
    }
}

// Finds the outer size of the child from its style, its insets, its ratio or a measurement, in
// that order, then lays it out and places it on both axes. It runs after the parent's size is
// final, and the parent does not grow to fit the child.
void LayoutPass::LayoutAbsoluteChild(Container const& c, FlexNode& child) {
    FlexNode const& node = c.node;
    // The containing block is the parent's padding box.
    double const blockWidth = node.layout.width - Border(node, kLeft) - Border(node, kRight);
    double const blockHeight = node.layout.height - Border(node, kTop) - Border(node, kBottom);
    double const marginRow = MarginForAxis(child, Axis::Row, blockWidth);
    double const marginColumn = MarginForAxis(child, Axis::Column, blockWidth);
    FlexStyle const& s = child.style;

    auto sizeFromStyle = [&](Axis axis, double blockSize, double margin) {
        if (IsDimensionDefinite(child, axis, blockSize)) {
            return ResolvedDimension(child, axis, blockSize, blockWidth) + margin;
        }
        double const leading = Resolve(s.inset[LeadingEdge(axis)], blockSize);
        double const trailing = Resolve(s.inset[TrailingEdge(axis)], blockSize);
        if (IsDefined(leading) && IsDefined(trailing)) {
            // Two opposite insets define a size: in a node of 300 with borders of 1, insets of 10
            // and 20 leave 300 - 2 - 30 = 268. With one inset or none the size stays undefined, to
            // be found through the ratio or by measuring.
            double const size = MeasuredSize(node, axis) - Border(node, LeadingEdge(axis)) -
                                Border(node, TrailingEdge(axis)) - leading - trailing;
            return Bound(child, axis, size, blockSize, blockWidth);
        }
        return kUndefined;
    };
    double width = sizeFromStyle(Axis::Row, blockWidth, marginRow);
    double height = sizeFromStyle(Axis::Column, blockHeight, marginColumn);
    // One known side gives the other through the ratio.
    if (double const ratio = AspectRatio(child); IsDefined(ratio)) {
        if (!IsDefined(width) && IsDefined(height)) {
            width = marginRow + (height - marginColumn) * ratio;
        } else if (IsDefined(width) && !IsDefined(height)) {
            height = marginColumn + (width - marginRow) / ratio;
        }
    }

    if (!IsDefined(width) || !IsDefined(height)) {
        MeasureMode widthMode = IsDefined(width) ? MeasureMode::Exactly : MeasureMode::Undefined;
        MeasureMode const heightMode =
            IsDefined(height) ? MeasureMode::Exactly : MeasureMode::Undefined;
        // Within a column whose size is known, absolute content wraps at its width.
        if (!c.isMainRow && !IsDefined(width) && c.mainMode != MeasureMode::Undefined &&
            IsDefined(blockWidth) && blockWidth > 0) {
            width = blockWidth;
            widthMode = MeasureMode::AtMost;
        }
        Layout(child, width, height, widthMode, heightMode, blockWidth, blockHeight, false);
        // Frames exclude margins, while the next call to Layout expects them, so they are added
        // back.
        width = child.layout.width + marginRow;
        height = child.layout.height + marginColumn;
    }
    // The measured size is now passed as a fixed one, so the descendants are placed within the
    // size the child will really have.
    Layout(child, width, height, MeasureMode::Exactly, MeasureMode::Exactly, blockWidth,
           blockHeight, true);
    // Placing follows the layout because trailing insets and centring need the child's final size.
    PlaceAbsoluteChild(c, child, c.main, true, c.isMainRow ? blockWidth : blockHeight, blockWidth);
    PlaceAbsoluteChild(c, child, c.cross, false, c.isMainRow ? blockHeight : blockWidth,
                       blockWidth);
}

void LayoutPass::PlaceAbsoluteChild(Container const& c, FlexNode& child, Axis axis, bool isMain,
                                    double blockSize, double blockWidth) {
    FlexNode const& node = c.node;
    Edge const leadingEdge = LeadingEdge(axis);
    Edge const trailingEdge = TrailingEdge(axis);
    double const leadingInset = Resolve(child.style.inset[leadingEdge], blockSize);
    double const trailingInset = Resolve(child.style.inset[trailingEdge], blockSize);
    double const nodeSize = MeasuredSize(node, axis);
    double const childSize = MeasuredSize(child, axis);
    // The leading inset wins over the trailing one and counts from the inside of the border,
    // whatever the parent's padding: an inset of 10, a border of 2 and a margin of 5 put the child
    // at 17.
    if (IsDefined(leadingInset)) {
        Position(child, axis) =
            leadingInset + Border(node, leadingEdge) + Margin(child, leadingEdge, blockWidth);
        return;
    }
    if (IsDefined(trailingInset)) {
        // In a node of 300, a child of 50 with a border of 2, a margin of 5 and an inset of 10
        // lands at 233.
        Position(child, axis) = nodeSize - childSize - Border(node, trailingEdge) -
                                Margin(child, trailingEdge, blockWidth) - trailingInset;
        return;
    }
    // Without insets the child sits where the parent's alignment puts a lone child.
    enum class Place { Start, Center, End } place = Place::Start;
    if (isMain) {
        switch (node.style.justifyContent) {
        case Justify::FlexEnd:
            place = Place::End;
            break;
        case Justify::Center:
        // These two put equal room on both sides of a lone child, which is the same as centring
        // it. Space-between has no second child to push away and stays at the start.
        case Justify::SpaceAround:
        case Justify::SpaceEvenly:
            place = Place::Center;
            break;
        case Justify::FlexStart:
        case Justify::SpaceBetween:
            break;
        }
    } else {
        Align const align = AlignmentOf(node, child);
        // Stretch counts as start here, since the child's size was already fixed before it is
        // placed.
        place = align == Align::FlexEnd  ? Place::End
                : align == Align::Center ? Place::Center
                                         : Place::Start;
    }
    // Only the main axis can run backwards. The edges are swapped so that the cases below can
    // count from where the flow starts.
    bool const reversed = isMain && IsReverse(c.direction);
    Edge const startEdge = reversed ? trailingEdge : leadingEdge;
    Edge const endEdge = reversed ? leadingEdge : trailingEdge;
    double fromStart = 0;
    switch (place) {
    case Place::Start:
        fromStart =
            PaddingAndBorder(node, startEdge, c.ownerWidth) + Margin(child, startEdge, blockWidth);
        break;
    case Place::End:
        fromStart = nodeSize - childSize - PaddingAndBorder(node, endEdge, c.ownerWidth) -
                    Margin(child, endEdge, blockWidth);
        break;
    case Place::Center: {
        // With padding of 10 on both sides, a node of 300 has 280 inside. A child of 50 with
        // margins of 5 takes 60, so it sits at 110 + 10 + 5 = 125.
        double const content = nodeSize - PaddingAndBorderForAxis(node, axis, c.ownerWidth);
        double const outer = childSize + MarginForAxis(child, axis, blockWidth);
        fromStart = (content - outer) / 2 + PaddingAndBorder(node, startEdge, c.ownerWidth) +
                    Margin(child, startEdge, blockWidth);
        break;
    }
    }
    // The mirroring in LayoutContainer covers children in the flow, so an absolute child is
    // mirrored here: in a node of 300, a child of 50 that is 10 from the start goes to 240.
    Position(child, axis) = reversed ? nodeSize - childSize - fromStart : fromStart;
}

void CalculateLayout(FlexNode& root, double width, double height) {
    LayoutPass::LayoutRoot(root, width, height);
    // Rounding waits until every frame is final. Done during the pass, it would feed rounded sizes
    // into the sizes and positions of other nodes.
    RoundToPixelGrid(root, 0, 0);
}

} // namespace platform::ui::flex
