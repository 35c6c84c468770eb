#pragma once
// The scale the user asked for on this desktop (platform/ui/screen_scale.h): the
// environment's, else the X server's Xft.dpi, else 1.

namespace platform::ui::detail {

double DesktopScale();

} // namespace platform::ui::detail
