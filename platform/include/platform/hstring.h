#pragma once
// Platform strings are UTF-16; the system keeps UTF-8 where it says so.
// Conversions never fail: an invalid sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace platform {

using hstring = std::u16string;

hstring to_hstring(std::string_view utf8);
std::string to_string(std::u16string_view utf16);

} // namespace platform
