#pragma once
// The platform's own optional libraries sit beside libplatform and are opened when first
// needed, so that a program loads what they bring (the window system, libcurl) only
// when it uses them. Each exports one function that returns its table.

#include <string>

namespace platform::detail {

// The named function of the library `file` beside libplatform, the library opened for
// good; null with `why` set when it cannot be opened or lacks the function.
void* OpenEntryBesidePlatform(char const* file, char const* entry, std::string& why);

} // namespace platform::detail
