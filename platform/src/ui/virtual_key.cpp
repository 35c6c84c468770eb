/*
 * Gives a key its text name: letters and F1 to F12 are computed from their offset within a range
 * of codes, other named keys come from a switch.
 */
#include "platform/ui/virtual_key.h"

namespace platform::ui {

std::string KeyName(VirtualKey key) {
    const auto code = static_cast<int32_t>(key);
    if (code >= int32_t(VirtualKey::A) && code <= int32_t(VirtualKey::Z)) {
        // Letters come out in lower case, whatever Shift does: the code two past A gives "c".
        return std::string(1, char('a' + (code - int32_t(VirtualKey::A))));
    }
    if (code >= int32_t(VirtualKey::F1) && code <= int32_t(VirtualKey::F12)) {
        // Appended rather than concatenated: GCC 12 at -O3 falsely warns that "F" + a
        // number's text may overlap.
        std::string name = "F";
        // F1 has offset 0, hence the + 1: offset 11 gives "F12".
        name += std::to_string(code - int32_t(VirtualKey::F1) + 1);
        return name;
    }
    switch (key) {
    case VirtualKey::Back:
        return "Backspace";
    case VirtualKey::Tab:
        return "Tab";
    case VirtualKey::Enter:
        return "Enter";
    case VirtualKey::Escape:
        return "Escape";
    case VirtualKey::PageUp:
        return "PageUp";
    case VirtualKey::PageDown:
        return "PageDown";
    case VirtualKey::End:
        return "End";
    case VirtualKey::Home:
        return "Home";
    case VirtualKey::Left:
        return "ArrowLeft";
    case VirtualKey::Up:
        return "ArrowUp";
    case VirtualKey::Right:
        return "ArrowRight";
    case VirtualKey::Down:
        return "ArrowDown";
    case VirtualKey::Delete:
        return "Delete";
    default:
        // A key without a name here, such as Space or Add, gives an empty string.
        return {};
    }
}

} // namespace platform::ui
