#include "full_screen_switch.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace platform::ui::detail {

namespace {

// The 32-bit items of a window's property of `type` (XIDs and atoms), or none.
std::vector<unsigned long> Items(::Display* display, ::Window window, char const* property,
                                 Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False,
                           type, &actualType, &format, &count, &after, &data) == Success &&
        actualType == type && format == 32) {
        // Xlib hands 32-bit items over as longs.
        auto const* values = reinterpret_cast<unsigned long const*>(data);
        items.assign(values, values + count);
    }
    if (data) {
        XFree(data);
    }
    return items;
}

// Whether a window manager runs that says it takes windows to full screen: EWMH's check
// window names itself, and the manager's list of what it supports holds the state.
bool ManagerTakesFullScreen(::Display* display) {
    const ::Window root = DefaultRootWindow(display);
    const auto check = Items(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty() || Items(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != check) {
        return false;
    }
    const auto supported = Items(display, root, "_NET_SUPPORTED", XA_ATOM);
    return std::ranges::find(supported, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)) !=
           supported.end();
}

// Where the window lies on the screen, as the X server has it.
SDL_Rect Geometry(::Display* display, ::Window window) {
    ::Window root = None;
    ::Window child = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    return {x, y, int(width), int(height)};
}

} // namespace

bool FullScreenSwitch::Set(SDL_Window* window, bool on) {
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    const bool x11 = SDL_GetWindowWMInfo(window, &system) && system.subsystem == SDL_SYSWM_X11;
    ::Display* display = x11 ? system.info.x11.display : nullptr;
    const ::Window xwindow = x11 ? system.info.x11.window : None;
    const bool itself = x11 && !ManagerTakesFullScreen(display);
    if (itself && on && !windowed_) {
        windowed_ = Geometry(display, xwindow);
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    if (!itself) {
        return true;
    }
    if (on) {
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) == 0) {
            XMoveResizeWindow(display, xwindow, screen.x, screen.y, unsigned(screen.w),
                              unsigned(screen.h));
            XRaiseWindow(display, xwindow);
        }
    } else if (windowed_) {
        XMoveResizeWindow(display, xwindow, windowed_->x, windowed_->y, unsigned(windowed_->w),
                          unsigned(windowed_->h));
        windowed_.reset();
    }
    XFlush(display);
    return true;
}

} // namespace platform::ui::detail
