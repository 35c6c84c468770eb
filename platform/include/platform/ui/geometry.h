#pragma once
// Small value types of the UI: points, sizes, thickness, colours and the enumerations
// elements use. Units are device-independent pixels, held in double: positions in a
// strip of a million pages lie past where a float still counts single pixels.

#include <cstdint>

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
