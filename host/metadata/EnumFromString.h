#pragma once
// The value of an enumeration given as text: names of its values and decimal numbers,
// separated by commas. A name replaces the value gathered so far; a number is combined
// into it with bitwise OR. Fails with E_INVALIDARG for a piece that is neither, or for
// a text without any piece, and with E_BOUNDS for a number beyond 32 bits.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace Quillet {

int32_t EnumFromString(std::u16string_view text,
                       std::span<std::pair<std::u16string_view, int32_t> const> values);

} // namespace Quillet
