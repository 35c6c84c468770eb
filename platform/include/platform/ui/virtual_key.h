#pragma once
// The keys the platform names, with the system's virtual-key codes.

#include <cstdint>

namespace platform::ui {

enum class VirtualKey : int32_t {
    None = 0,
    Back = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46,
    Add = 107,
    Subtract = 109,
};

} // namespace platform::ui
