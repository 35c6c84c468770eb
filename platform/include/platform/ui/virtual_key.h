#pragma once
// The keys the platform names, with the system's virtual-key codes.

#include <cstdint>
#include <string>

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
    // The letters, as their capitals' codes.
    A = 65,
    Z = 90,
    F1 = 112,
    F12 = 123,
    Add = 107,
    Subtract = 109,
};

// The key's name as web pages and React Native's key events give it ("Enter", "Escape",
// "ArrowDown", "F3", a letter in lower case); empty for a key that types text of its own
// (space, plus, minus), which is named by its text instead, and for None.
std::string KeyName(VirtualKey key);

} // namespace platform::ui
