#pragma once
// Takes a window to full screen and back. SDL asks the window manager to (EWMH's
// _NET_WM_STATE_FULLSCREEN), at the desktop's own display mode; on an X server without a
// window manager that takes such a request (a bare server, as a kiosk or Xvfb runs), that
// changes nothing but SDL's idea of the window's size. There the window covers the screen
// itself, and goes back where it was.

#include <SDL.h>
#include <optional>

namespace platform::ui::detail {

class FullScreenSwitch {
public:
    // False, with SDL's error set, when SDL refused.
    bool Set(SDL_Window* window, bool on);

private:
    // Where the window was before it covered the screen itself.
    std::optional<SDL_Rect> windowed_;
};

} // namespace platform::ui::detail
