#include "x11_scale.h"

#include "platform/ui/screen_scale.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace platform::ui::detail {

namespace {

// The text of the server's resource database, through a connection of its own: SDL keeps
// its own to itself, and Xlib is loaded, not linked (see sdl_display.cpp).
std::optional<std::string> XResources() {
    if (std::getenv("DISPLAY") == nullptr) {
        return std::nullopt;
    }
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (xlib == nullptr) {
        return std::nullopt;
    }
    using Open = ::Display* (*)(char const*);
    using Resources = char* (*)(::Display*);
    using Close = int (*)(::Display*);
    auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
    auto resources = reinterpret_cast<Resources>(dlsym(xlib, "XResourceManagerString"));
    auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
    std::optional<std::string> text;
    if (open && resources && close) {
        if (::Display* display = open(nullptr)) {
            if (char const* database = resources(display)) {
                text = database;
            }
            close(display);
        }
    }
    dlclose(xlib);
    return text;
}

} // namespace

double DesktopScale() {
    if (const auto asked = ScaleFromEnvironment()) {
        return *asked;
    }
    const auto resources = XResources();
    return (resources ? ScaleFromXResources(*resources) : std::nullopt).value_or(1);
}

} // namespace platform::ui::detail
