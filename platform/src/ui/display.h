#pragma once
// A window on the desktop's display. The window library (libplatform_window.so, beside
// libplatform) has the one kind there is, through SDL2, which brings the window system's
// libraries (X11, Wayland, sound): the library is opened when the first window opens,
// so that headless programs load none of them.

#include "platform/dispatcher.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui::detail {

class Display {
public:
    virtual ~Display() = default;

    // Shows `window` at its client size and runs the dispatcher and the window's events
    // until `exitStatus` gives the status to end with.
    virtual int Run(Dispatcher& dispatcher, Window& window,
                    std::function<std::optional<int>()> const& exitStatus) = 0;

    // The display's clipboard, which other programs paste from: false, or nothing, when
    // it cannot be reached.
    virtual bool SetClipboardText(std::string const& text) = 0;
    virtual std::optional<std::string> ClipboardText() = 0;
};

struct DisplayLibrary {
    // Connects to the display, and makes its usable bounds the screen the application
    // view's preferences are bounded by. Null when it cannot be opened.
    std::unique_ptr<Display> (*openDisplay)();
};

inline constexpr char const* kDisplayLibraryFile = "libplatform_window.so";
inline constexpr char const* kDisplayLibraryEntry = "QuilletDisplayLibrary";
using DisplayLibraryEntry = DisplayLibrary const* (*)();

// The display, the window library loaded first; null when there is no display to name
// (neither DISPLAY nor WAYLAND_DISPLAY is set), and, with a warning that says why, when
// the library or the display cannot be opened.
std::unique_ptr<Display> OpenDisplay();

// The display the UI thread's loop runs, while it runs; null without one.
Display* CurrentDisplay();
void SetCurrentDisplay(Display* display);

} // namespace platform::ui::detail
