/*
 * Writes the title over SDL's own X connection, with SetText replacing each property whole and
 * Latin1 preparing the lossy text for the older one.
 */
#include "x11_title.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <string>

namespace platform::ui::detail {

namespace {

// U+00E9 stays one byte; U+2014 becomes a question mark.
std::string Latin1(hstring const& title) {
    std::string text;
    for (const char16_t unit : std::u16string_view(title)) {
        // A character beyond the first plane is two units: the second adds no mark.
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            continue;
        }
        text += unit <= 0xFF ? char(unit) : '?';
    }
    return text;
}

void SetText(::Display* display, ::Window window, Atom property, Atom type,
             std::string const& text) {
    // Format 8 makes the length a count of bytes, without a terminating zero.
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<unsigned char const*>(text.data()), int(text.size()));
}

} // namespace

void SetWindowTitle(SDL_Window* window, hstring const& title) {
    SDL_SysWMinfo system;
    // SDL reads this version before filling the structure and fails without it.
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) {
        SDL_SetWindowTitle(window, to_string(title).c_str());
        return;
    }
    ::Display* display = system.info.x11.display;
    const ::Window xwindow = system.info.x11.window;
    SetText(display, xwindow, XInternAtom(display, "_NET_WM_NAME", False),
            XInternAtom(display, "UTF8_STRING", False), to_string(title));
    SetText(display, xwindow, XA_WM_NAME, XA_STRING, Latin1(title));
    // Xlib buffers requests, so without this the title could wait.
    XFlush(display);
}

} // namespace platform::ui::detail
