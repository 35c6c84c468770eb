#include "pixel_grid.h"

#include <cmath>

namespace platform::ui::flex {
namespace {

// Float arithmetic leaves values a hair off a whole point; those count as whole.
bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) < 0.0001;
}

// Half points round up, towards positive infinity, unless told to round up or down.
double RoundToGrid(double value, bool ceil = false, bool floor = false) {
    double fraction = std::fmod(value, 1.0);
    if (fraction < 0) {
        fraction += 1;
    }
    if (NearlyEqual(fraction, 0)) {
        return value - fraction;
    }
    if (NearlyEqual(fraction, 1)) {
        return value - fraction + 1;
    }
    if (ceil) {
        return value - fraction + 1;
    }
    if (floor) {
        return value - fraction;
    }
    bool const up = fraction > 0.5 || NearlyEqual(fraction, 0.5);
    return value - fraction + (up ? 1 : 0);
}

} // namespace

void RoundToPixelGrid(FlexNode& node, double absoluteLeft, double absoluteTop) {
    FlexFrame const frame = node.layout;
    double const left = absoluteLeft + frame.left;
    double const top = absoluteTop + frame.top;
    // Measured content (text) starts on the pixel at or before its position and keeps a
    // fractional size whole by rounding its far edge up, so it is never clipped.
    bool const content = static_cast<bool>(node.measure);
    auto const fractional = [](double size) {
        double const fraction = std::fmod(size, 1.0);
        return !NearlyEqual(fraction, 0) && !NearlyEqual(fraction, 1);
    };
    bool const ceilWidth = content && fractional(frame.width);
    bool const ceilHeight = content && fractional(frame.height);
    node.layout.left = RoundToGrid(frame.left, false, content);
    node.layout.top = RoundToGrid(frame.top, false, content);
    node.layout.width = RoundToGrid(left + frame.width, ceilWidth, content && !ceilWidth) -
                        RoundToGrid(left, false, content);
    node.layout.height = RoundToGrid(top + frame.height, ceilHeight, content && !ceilHeight) -
                         RoundToGrid(top, false, content);
    for (FlexNode& child : node.children) {
        RoundToPixelGrid(child, left, top);
    }
}

} // namespace platform::ui::flex
