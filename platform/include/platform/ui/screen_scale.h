#pragma once
// How many device pixels a layout unit takes on the screen (a window's rasterization
// scale), as the user asked for it. The first that gives one counts:
//
//   QUILLET_SCALE      this application's own override ("2", "1.5"), headless runs too
//   GDK_SCALE          what GTK programs are told
//   QT_SCALE_FACTOR    what Qt programs are told
//   Xft.dpi ÷ 96       the X resource the desktop sets for its fonts (the display reads it)
//
// and 1 otherwise. A headless run (no display, tests, drivers, screenshots) takes the
// override alone, so that what it draws does not depend on the desktop it runs on.
// Values outside the window's range (Window::kMinScale, kMaxScale) count as unset.

#include <optional>
#include <string_view>

namespace platform::ui {

// A scale written as a number ("2", "1.25"), within the window's range.
std::optional<double> ParseScale(std::string_view text);
// QUILLET_SCALE.
std::optional<double> ScaleOverride();
// QUILLET_SCALE, then GDK_SCALE, then QT_SCALE_FACTOR.
std::optional<double> ScaleFromEnvironment();
// Xft.dpi ÷ 96 from the text of the X server's resource database (XResourceManagerString).
std::optional<double> ScaleFromXResources(std::string_view resources);
// What a window nobody displays is drawn at: the override, else 1.
double HeadlessScale();

} // namespace platform::ui
