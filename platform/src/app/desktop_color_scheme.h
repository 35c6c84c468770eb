#pragma once
// The desktop's colour-scheme preference, "dark" or "light", read where it can be read, the
// first that answers deciding:
// 1. QUILLET_COLOR_SCHEME, "dark" or "light": the user's word for this application (any
//    other value is passed over, with a warning);
// 2. GTK_THEME naming a theme's dark variant ("Adwaita:dark"), as GTK applications read it;
// 3. GNOME's setting, `gsettings get org.gnome.desktop.interface color-scheme`, where
//    'prefer-dark' is dark and any other answer light; gsettings that does not answer
//    within half a second is given up;
// 4. else "light".
// It may run a program: call it off the UI thread.

#include <string>

namespace platform::app::detail {

std::string DesktopColorScheme();

} // namespace platform::app::detail
