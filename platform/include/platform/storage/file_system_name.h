#pragma once
// File names on this system are bytes, usually but not always UTF-8; the platform's
// strings are UTF-16. A name converts to a string without loss, and back to the same
// bytes, so that a file whose name is in another encoding (a Latin-1 "caf\xE9.pdf")
// still opens:
// - the bytes of valid UTF-8 become the text they encode;
// - every other byte b (0x80 to 0xFF) becomes the character U+EF00 + b, from a block of
//   the private use area kept for this, as the bytes that would decode to a character
//   of that block (U+EF80 to U+EFFF) do, one character a byte, so the way back is never
//   ambiguous.
// A string that names a file (a path given by the script) converts back by the same
// rule: U+EF80 to U+EFFF become single bytes, everything else UTF-8.

#include "platform/hstring.h"

#include <string>
#include <string_view>

namespace platform::storage {

hstring FromFileSystemName(std::string_view bytes);
std::string ToFileSystemName(std::u16string_view name);

} // namespace platform::storage
