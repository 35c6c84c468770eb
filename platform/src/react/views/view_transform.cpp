/*
 * Folds a view's list of transform steps into one flat matrix. TransformOf walks the list, Step
 * turns each key and value into a matrix, and Amount reads the numbers, angles and percentages
 * those hold. The product is then wrapped in two translations so that it acts about the origin
 * point while still being expressed from the view's top-left corner. Unreadable input falls back
 * to zero or the identity rather than failing.
 */
#include "view_transform.h"

#include <cmath>
#include <numbers>
#include <string>

namespace platform::react::detail {

namespace {

// A number, or a text of one with a unit: "45deg", "0.5rad", "12px", "50%" (of `whole`).
// Angles given as bare numbers are radians.
double Amount(JSValue const& value, double whole = 0) {
    if (value.Type() == JSValueType::Int64 || value.Type() == JSValueType::Double) {
        return value.AsDouble();
    }
    if (value.Type() != JSValueType::String) {
        return 0;
    }
    const std::string text = value.AsString();
    size_t used = 0;
    double number = 0;
    try {
        // Parses the leading number and leaves its length in `used`, so "45deg" gives 45 and the
        // unit "deg". Text with no number, or one out of range, throws and counts as 0.
        number = std::stod(text, &used);
    } catch (std::exception const&) {
        return 0;
    }
    const std::string unit = text.substr(used);
    if (unit == "deg") {
        return number * std::numbers::pi / 180;
    }
    if (unit == "%") {
        return number / 100 * whole;
    }
    // "px", "rad" and a missing unit need no conversion, and an unknown unit is ignored in the
    // same way.
    return number;
}

ui::Matrix Translate(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

ui::Matrix Step(std::string const& key, JSValue const& value, ui::Size size) {
    if (key == "translateX") {
        // Percentages are of the view's own size: "50%" in a view 200 wide moves it by 100.
        return Translate(Amount(value, size.Width), 0);
    }
    if (key == "translateY") {
        return Translate(0, Amount(value, size.Height));
    }
    if (key == "translate" && value.Type() == JSValueType::Array && value.AsArray().size() >= 2) {
        auto const& both = value.AsArray();
        return Translate(Amount(both[0], size.Width), Amount(both[1], size.Height));
    }
    if (key == "scale") {
        const double by = Amount(value);
        return {by, 0, 0, by, 0, 0};
    }
    if (key == "scaleX") {
        return {Amount(value), 0, 0, 1, 0, 0};
    }
    if (key == "scaleY") {
        return {1, 0, 0, Amount(value), 0, 0};
    }
    if (key == "rotate" || key == "rotateZ") {
        // Clockwise on the screen, whose y axis points down.
        const double angle = Amount(value);
        return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    }
    if (key == "rotateX") {
        // At 60 degrees the cosine is 0.5, so the view draws at half its height.
        return {1, 0, 0, std::cos(Amount(value)), 0, 0};
    }
    if (key == "rotateY") {
        return {std::cos(Amount(value)), 0, 0, 1, 0, 0};
    }
    if (key == "skewX") {
        // x grows by y times the tangent: at 45 degrees a point 10 down moves 10 right.
        return {1, 0, std::tan(Amount(value)), 1, 0, 0};
    }
    if (key == "skewY") {
        return {1, std::tan(Amount(value)), 0, 1, 0, 0};
    }
    if (key == "matrix" && value.Type() == JSValueType::Array) {
        auto const& m = value.AsArray();
        // Column by column, as CSS writes matrix3d(): the flat part is the first two
        // entries of the first two columns and the first two of the last.
        if (m.size() == 16) {
            return {m[0].AsDouble(), m[1].AsDouble(),  m[4].AsDouble(),
                    m[5].AsDouble(), m[12].AsDouble(), m[13].AsDouble()};
        }
        if (m.size() == 9) {
            // Columns of three here, so the translation sits in entries 6 and 7.
            return {m[0].AsDouble(), m[1].AsDouble(), m[3].AsDouble(),
                    m[4].AsDouble(), m[6].AsDouble(), m[7].AsDouble()};
        }
    }
    // The identity leaves the product as it was, so an unknown key or a matrix of another length
    // drops out without disturbing its neighbours.
    return {};
}

bool Finite(ui::Matrix const& m) {
    return std::isfinite(m.M11) && std::isfinite(m.M12) && std::isfinite(m.M21) &&
           std::isfinite(m.M22) && std::isfinite(m.OffsetX) && std::isfinite(m.OffsetY);
}

} // namespace

ui::Matrix TransformOf(JSValue const* transform, JSValue const* origin, ui::Size size) {
    if (!transform || transform->Type() != JSValueType::Array) {
        return {};
    }
    ui::Matrix steps;
    for (auto const& step : transform->AsArray()) {
        if (step.Type() != JSValueType::Object) {
            continue;
        }
        for (auto const& [key, value] : step.AsObject()) {
            // The new step goes in front of the product so far, which makes the last listed act
            // first. Swapping the operands would change any mix of moves and turns.
            steps = Step(key, value, size).Then(steps);
        }
    }
    // Text such as "nan" or "inf" parses as a number, so the product can be non-finite; such a
    // transform is dropped whole.
    if (steps.IsIdentity() || !Finite(steps)) {
        return {};
    }
    double x = size.Width / 2;
    double y = size.Height / 2;
    if (origin && origin->Type() == JSValueType::Array && origin->AsArray().size() >= 2) {
        x = Amount(origin->AsArray()[0], size.Width);
        y = Amount(origin->AsArray()[1], size.Height);
    }
    // Scaling a 100 by 50 view by 2 about its centre takes the corner (0, 0) to (-50, -25), then
    // (-100, -50), then back to (-50, -25).
    return Translate(-x, -y).Then(steps).Then(Translate(x, y));
}

} // namespace platform::react::detail
