#pragma once
// The application's view on the screen: the sizes the application prefers for its
// window. The platform applies them to the window when the launch handling is done,
// bounded by the screen.

#include "platform/ui/geometry.h"

namespace platform::ui {

enum class ApplicationViewWindowingMode {
    Auto = 0,
    PreferredLaunchViewSize = 1,
    FullScreen = 2,
    CompactOverlay = 3,
    Maximized = 4
};

class ApplicationView {
public:
    // The view of the UI thread's window.
    static ApplicationView& GetForCurrentView();

    void SetPreferredMinSize(Size size) { preferredMinSize_ = size; }
    Size PreferredMinSize() const { return preferredMinSize_; }

    static void PreferredLaunchViewSize(Size size);
    static Size PreferredLaunchViewSize();
    static void PreferredLaunchWindowingMode(ApplicationViewWindowingMode mode);
    static ApplicationViewWindowingMode PreferredLaunchWindowingMode();

    // The screen the window is shown on: 1280 x 800 for a headless screen unless set.
    static Size ScreenSize();
    static void SetScreenSize(Size size);

    // The size a window opens at when the application states no launch size.
    static constexpr Size kDefaultLaunchSize{1024, 768};

    // The window size these preferences give on the screen: the launch size when the
    // mode asks for it (else the default size), at least the minimum size, and never
    // larger than the screen.
    Size WindowSizeOnScreen() const;

private:
    Size preferredMinSize_;
};

} // namespace platform::ui
