#pragma once
// The window's title as window managers on X read it: _NET_WM_NAME, the title in UTF-8 as
// it is, and WM_NAME, the older property every one of them knows, in Latin-1 (ICCCM's
// STRING), where a character Latin-1 lacks is a question mark.
//
// SDL writes both through Xlib's text conversions, which convert by the process's locale.
// A program is in the C locale unless it calls setlocale, and there any character beyond
// ASCII fails them: SDL then writes no _NET_WM_NAME at all, and a WM_NAME whose UTF-8 bytes
// it labels Latin-1, which a window manager shows garbled ("â€”" for an em dash).

#include "platform/hstring.h"

#include <SDL.h>

namespace platform::ui::detail {

// Sets the title of `window`: its X properties as above when it is an X window, else
// through SDL.
void SetWindowTitle(SDL_Window* window, hstring const& title);

} // namespace platform::ui::detail
