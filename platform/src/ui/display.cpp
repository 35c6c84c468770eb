/*
 * Opens a display through the entry point of a library loaded on demand, and keeps a process-wide
 * atomic pointer to the current display, which it does not own.
 */
#include "ui/display.h"

#include "library_beside.h"
#include "platform/log.h"

#include <atomic>
#include <cstdlib>

namespace platform::ui::detail {

namespace {

std::atomic<Display*> current{nullptr};

bool Named(char const* variable) {
    char const* value = std::getenv(variable);
    // A variable set to an empty string counts as unset.
    return value && *value;
}

} // namespace

std::unique_ptr<Display> OpenDisplay() {
    // Without a display to name there is none to open, and nothing to load.
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) {
        return nullptr;
    }
    std::string why;
    const auto entry = reinterpret_cast<DisplayLibraryEntry>(
        platform::detail::OpenEntryBesidePlatform(kDisplayLibraryFile, kDisplayLibraryEntry, why));
    if (!entry) {
        log::Warn("ui: no window: the window library cannot be loaded: " + why);
        return nullptr;
    }
    // A null from openDisplay goes to the caller without a warning here.
    return entry()->openDisplay();
}

Display* CurrentDisplay() {
    return current.load();
}

void SetCurrentDisplay(Display* display) {
    current.store(display);
}

} // namespace platform::ui::detail
