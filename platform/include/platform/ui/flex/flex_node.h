#pragma once
// A node of a flexbox layout tree: its style, its children and, for a leaf with content
// of its own such as text, the function that measures that content. A layout pass
// writes each node's frame.

#include "platform/ui/flex/flex_style.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ui::flex {

// How a measure function must treat an available length: ignore it (Undefined, and
// the length is NaN), fill it (Exactly), or stay within it (AtMost).
enum class MeasureMode { Undefined, Exactly, AtMost };

struct FlexSize {
    double width = 0;
    double height = 0;
};

// Given the available content width and height and their modes, the content's size.
using MeasureFunction = std::function<FlexSize(double width, MeasureMode widthMode, double height,
                                               MeasureMode heightMode)>;

// Points, relative to the parent's border box.
struct FlexFrame {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(FlexFrame const&) const = default;
};

class FlexNode {
public:
    FlexStyle style;
    std::vector<FlexNode> children;
    // Only for leaves: a node with a measure function never lays out children.
    MeasureFunction measure;

    // The result of the last CalculateLayout.
    FlexFrame layout;

private:
    friend class LayoutPass;
    // The pass's working values: the basis the parent computed for this node on its
    // main axis (and whether it has computed one in this pass), the line of the parent
    // this node sits on, and whether it is the root.
    double flexBasis_ = 0;
    bool hasFlexBasis_ = false;
    size_t lineIndex_ = 0;
    bool isRoot_ = false;
    // The sizes this pass has measured the node at, by what it was given. A parent measures
    // a child more than once (for its basis, for its line, for its cross size), often with
    // the same givens; without this every level of a deep tree doubled the work below it.
    struct Measurement {
        double availableWidth;
        double availableHeight;
        MeasureMode widthMode;
        MeasureMode heightMode;
        double ownerWidth;
        double ownerHeight;
        double width;
        double height;
    };
    std::array<Measurement, 4> measurements_{};
    uint8_t measurementCount_ = 0;
    uint8_t nextMeasurement_ = 0;
};

} // namespace platform::ui::flex
