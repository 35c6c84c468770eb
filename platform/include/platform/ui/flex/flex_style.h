#pragma once
// The layout half of a React Native style, with React Native's defaults: a column that
// stretches its children and packs them at its start, nothing shrinks unless told to,
// and width and height include padding and border. Edges are physical and left to right:
// shorthands ("margin", "marginHorizontal", "marginStart") are resolved into them when a
// style is read.

#include <array>
#include <optional>

namespace platform::ui::flex {

enum class Unit { Undefined, Point, Percent, Auto };

struct Length {
    Unit unit = Unit::Undefined;
    double value = 0;

    static constexpr Length Points(double v) { return {Unit::Point, v}; }
    static constexpr Length Percent(double v) { return {Unit::Percent, v}; }
    static constexpr Length Auto() { return {Unit::Auto, 0}; }
    bool operator==(Length const&) const = default;
};

enum class FlexDirection { Column, ColumnReverse, Row, RowReverse };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };
// Auto is for alignSelf only: it takes the parent's alignItems.
enum class Align {
    Auto,
    FlexStart,
    Center,
    FlexEnd,
    Stretch,
    SpaceBetween,
    SpaceAround,
    SpaceEvenly
};
enum class FlexWrap { NoWrap, Wrap };
enum class PositionType { Relative, Absolute };
// Scroll lets the content run past the node along its main axis: children are not held
// to the node's main size when their content is measured. Hidden lays out as visible.
enum class Overflow { Visible, Hidden, Scroll };
// None takes the node and its subtree out of the layout: they take no space and their
// frames are all zero.
enum class Display { Flex, None };
// Whether width, height and their min and max include the padding and border
// (BorderBox, React Native's default) or size the content inside them.
enum class BoxSizing { BorderBox, ContentBox };

// Indexes of the per-edge arrays.
enum Edge { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
using Edges = std::array<Length, 4>;

struct FlexStyle {
    FlexDirection flexDirection = FlexDirection::Column;
    Justify justifyContent = Justify::FlexStart;
    Align alignItems = Align::Stretch;
    Align alignSelf = Align::Auto;
    Align alignContent = Align::FlexStart;
    FlexWrap flexWrap = FlexWrap::NoWrap;
    PositionType position = PositionType::Relative;
    Overflow overflow = Overflow::Visible;
    Display display = Display::Flex;
    BoxSizing boxSizing = BoxSizing::BorderBox;

    // "flex" as React Native's yoga reads it: a positive value grows from a basis of 0
    // and does not shrink (from 0 there is nothing to shrink), a negative one shrinks by
    // its magnitude. flexGrow, flexShrink and flexBasis win over it.
    std::optional<double> flex;
    std::optional<double> flexGrow;
    std::optional<double> flexShrink;
    Length flexBasis = Length::Auto();

    Length width = Length::Auto();
    Length height = Length::Auto();
    Length minWidth;
    Length maxWidth;
    Length minHeight;
    Length maxHeight;
    // Width over height. Once one of the two is known the other follows from it, even
    // over a width or height the style sets; a root ignores it. Unset when 0.
    std::optional<double> aspectRatio;

    Edges margin;
    Edges padding;
    std::array<double, 4> border{};
    // top/left/right/bottom: offsets of a relative node, the box of an absolute one.
    Edges inset;

    // Space between columns (along a row) and between rows (along a column), in points.
    double columnGap = 0;
    double rowGap = 0;
};

} // namespace platform::ui::flex
