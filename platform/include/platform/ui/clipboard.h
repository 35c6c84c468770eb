#pragma once
// The clipboard's text. With a window on a display it is the display's clipboard, which
// other programs paste from; without one (headless), the process keeps the text itself.

#include <string>

namespace platform::ui::Clipboard {

void SetText(std::string const& text);
std::string GetText();

} // namespace platform::ui::Clipboard
