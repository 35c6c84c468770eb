/*
 * Works out the size a window opens at from launch preferences shared by the whole process and a
 * minimum size kept by the view. One mutex guards the preferences, and each accessor locks it just
 * for its own read or write.
 */
#include "platform/ui/application_view.h"

#include <algorithm>
#include <mutex>

namespace platform::ui {

namespace {

struct LaunchPreferences {
    std::mutex mutex;
    Size launchViewSize;
    ApplicationViewWindowingMode windowingMode = ApplicationViewWindowingMode::Auto;
    Size screen{1280, 800};
};

LaunchPreferences& Preferences() {
    static LaunchPreferences preferences;
    return preferences;
}

} // namespace

ApplicationView& ApplicationView::GetForCurrentView() {
    // Each thread gets its own view, destroyed when that thread ends, so the reference must not
    // outlive it.
    thread_local ApplicationView view;
    return view;
}

void ApplicationView::PreferredLaunchViewSize(Size size) {
    std::lock_guard lock(Preferences().mutex);
    Preferences().launchViewSize = size;
}

Size ApplicationView::PreferredLaunchViewSize() {
    std::lock_guard lock(Preferences().mutex);
    return Preferences().launchViewSize;
}

void ApplicationView::PreferredLaunchWindowingMode(ApplicationViewWindowingMode mode) {
    std::lock_guard lock(Preferences().mutex);
    Preferences().windowingMode = mode;
}

ApplicationViewWindowingMode ApplicationView::PreferredLaunchWindowingMode() {
    std::lock_guard lock(Preferences().mutex);
    return Preferences().windowingMode;
}

Size ApplicationView::ScreenSize() {
    std::lock_guard lock(Preferences().mutex);
    return Preferences().screen;
}

void ApplicationView::SetScreenSize(Size size) {
    std::lock_guard lock(Preferences().mutex);
    Preferences().screen = size;
}

Size ApplicationView::WindowSizeOnScreen() const {
    // The getters lock a non-recursive mutex, so it must not be held here.
    const Size screen = ScreenSize();
    Size size = kDefaultLaunchSize;
    if (PreferredLaunchWindowingMode() == ApplicationViewWindowingMode::PreferredLaunchViewSize) {
        const Size launch = PreferredLaunchViewSize();
        // Unless both sides are positive, the default size stays.
        if (launch.Width > 0 && launch.Height > 0) {
            size = launch;
        }
    }
    // The screen limit comes last and beats the minimum: 1000x900 with minimum 1100x500 on a
    // 1280x800 screen gives 1100x800.
    size.Width = std::max(size.Width, preferredMinSize_.Width);
    size.Height = std::max(size.Height, preferredMinSize_.Height);
    return {std::min(size.Width, screen.Width), std::min(size.Height, screen.Height)};
}

} // namespace platform::ui
