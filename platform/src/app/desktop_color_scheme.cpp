/*
 * Decides between "dark" and "light" from two environment variables first, and starts gsettings
 * only when neither settles it.
 */
#include "app/desktop_color_scheme.h"

#include "app/command_output.h"
#include "platform/log.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace platform::app::detail {

namespace {

constexpr auto kSettingsTimeout = std::chrono::milliseconds(500);

// An unset variable reads as empty, so callers need no null check. The view points into the
// environment and is not a copy.
std::string_view Variable(char const* name) {
    char const* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string DesktopColorScheme() {
    const auto chosen = Variable("QUILLET_COLOR_SCHEME");
    if (chosen == "dark" || chosen == "light") {
        return std::string(chosen);
    }
    if (!chosen.empty()) {
        log::Warn("appearance: QUILLET_COLOR_SCHEME is '" + std::string(chosen) +
                  "', neither 'dark' nor 'light': the desktop's scheme is read instead");
    }
    if (Variable("GTK_THEME").ends_with(":dark")) {
        return "dark";
    }
    const auto setting = CommandOutput(
        {"gsettings", "get", "org.gnome.desktop.interface", "color-scheme"}, kSettingsTimeout);
    // gsettings prints a string value in single quotes, so the quotes are part of the search. No
    // output, as after a timeout, gives "light".
    return setting && setting->find("'prefer-dark'") != std::string::npos ? "dark" : "light";
}

} // namespace platform::app::detail
