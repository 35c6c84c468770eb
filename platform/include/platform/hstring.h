#pragma once
// Platform strings are UTF-16; the system keeps UTF-8 where it says so.
// Conversions never fail: an invalid sequence becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

using hstring = std::u16string;

hstring to_hstring(std::string_view utf8);
std::string to_string(std::u16string_view utf16);
// Code points, for text matched character by character; a lone surrogate or a value
// past U+10FFFF becomes U+FFFD on the way back.
std::u32string to_u32string(std::string_view utf8);
std::string to_string(std::u32string_view utf32);
// The same UTF-8 where it is valid, each broken sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view utf8);
// How many bytes at the start of `utf8` end on a whole character: a character cut by the
// end of a chunk of a stream waits for the rest of it. 0 when the chunk holds only the
// start of one character.
size_t whole_utf8_length(std::string_view utf8);

} // namespace platform
