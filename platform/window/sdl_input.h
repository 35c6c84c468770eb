#pragma once
// Turns an SDL event into the window's input: pointer, wheel, keys, typed text, files
// dropped on it, and closing the window, which ends the application.

#include "platform/ui/window.h"

#include <SDL.h>

namespace platform::ui::detail {

// False for what changes nothing the window shows (the pointer moving with no button
// held), so that the loop draws no frame for it.
bool DeliverInput(SDL_Event const& event, Window& window);

} // namespace platform::ui::detail
