#pragma once
// Small value types of the UI: points, sizes, thickness, colours and the enumerations
// elements use. Units are device-independent pixels, held in double: positions in a
// strip of a million pages lie past where a float still counts single pixels.

#include <cmath>
#include <cstdint>
#include <optional>

namespace platform::ui {

struct Point {
    double X = 0;
    double Y = 0;
    bool operator==(Point const&) const = default;
};

struct Size {
    double Width = 0;
    double Height = 0;
    bool operator==(Size const&) const = default;
};

struct Rect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    bool operator==(Rect const&) const = default;
};

// An affine map of the plane: (x, y) goes to (M11 x + M21 y + OffsetX, M12 x + M22 y + OffsetY).
struct Matrix {
    double M11 = 1;
    double M12 = 0;
    double M21 = 0;
    double M22 = 1;
    double OffsetX = 0;
    double OffsetY = 0;
    bool operator==(Matrix const&) const = default;

    bool IsIdentity() const { return *this == Matrix{}; }
    Point Transform(Point p) const {
        return {M11 * p.X + M21 * p.Y + OffsetX, M12 * p.X + M22 * p.Y + OffsetY};
    }
    // This map, then `next`.
    Matrix Then(Matrix const& next) const {
        return {M11 * next.M11 + M12 * next.M21,
                M11 * next.M12 + M12 * next.M22,
                M21 * next.M11 + M22 * next.M21,
                M21 * next.M12 + M22 * next.M22,
                OffsetX * next.M11 + OffsetY * next.M21 + next.OffsetX,
                OffsetX * next.M12 + OffsetY * next.M22 + next.OffsetY};
    }
    // The map back, when there is one.
    std::optional<Matrix> Inverse() const {
        const double determinant = M11 * M22 - M12 * M21;
        if (determinant == 0 || !std::isfinite(determinant)) {
            return std::nullopt;
        }
        Matrix inverse{
            M22 / determinant, -M12 / determinant, -M21 / determinant, M11 / determinant, 0, 0};
        inverse.OffsetX = -(OffsetX * inverse.M11 + OffsetY * inverse.M21);
        inverse.OffsetY = -(OffsetX * inverse.M12 + OffsetY * inverse.M22);
        return inverse;
    }
};

struct Thickness {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    bool operator==(Thickness const&) const = default;
};

struct ThicknessHelper {
    static Thickness FromUniformLength(double length) { return {length, length, length, length}; }
};

struct Color {
    uint8_t A = 0;
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    bool operator==(Color const&) const = default;
};

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2, Stretch = 3 };
enum class VerticalAlignment { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };
enum class Orientation { Vertical = 0, Horizontal = 1 };
enum class FocusState { Unfocused = 0, Pointer = 1, Keyboard = 2, Programmatic = 3 };

} // namespace platform::ui
