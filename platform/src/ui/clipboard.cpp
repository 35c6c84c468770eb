#include "platform/ui/clipboard.h"

#include <SDL.h>
#include <mutex>

namespace platform::ui::Clipboard {

namespace {

std::mutex kept;
std::string keptText;

bool OnDisplay() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

void SetText(std::string const& text) {
    if (OnDisplay() && SDL_SetClipboardText(text.c_str()) == 0) {
        return;
    }
    std::lock_guard lock(kept);
    keptText = text;
}

std::string GetText() {
    if (OnDisplay()) {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
    std::lock_guard lock(kept);
    return keptText;
}

} // namespace platform::ui::Clipboard
