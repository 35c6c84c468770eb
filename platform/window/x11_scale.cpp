#include "x11_scale.h"

#include "platform/ui/screen_scale.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform::ui::detail {

namespace {

// The text of the server's resource database, through a connection of its own: SDL keeps
// its own to itself.
std::optional<std::string> XResources() {
    if (std::getenv("DISPLAY") == nullptr) {
        return std::nullopt;
    }
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (char const* database = XResourceManagerString(display)) {
        text = database;
    }
    XCloseDisplay(display);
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
