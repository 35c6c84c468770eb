/*
 * Passes text to and from the current display's clipboard, with a mutex-guarded string in the
 * process as fallback.
 */
#include "platform/ui/clipboard.h"

#include "ui/display.h"

#include <mutex>

namespace platform::ui::Clipboard {

namespace {

std::mutex kept;
std::string keptText;

} // namespace

void SetText(std::string const& text) {
    if (auto* display = detail::CurrentDisplay(); display && display->SetClipboardText(text)) {
        return;
    }
    std::lock_guard lock(kept);
    keptText = text;
}

std::string GetText() {
    if (auto* display = detail::CurrentDisplay()) {
        // With no text from the display, this falls through to the last text it did not take.
        if (auto text = display->ClipboardText()) {
            return *text;
        }
    }
    std::lock_guard lock(kept);
    return keptText;
}

} // namespace platform::ui::Clipboard
