#pragma once
// JSON text to and from dynamic values: how script values travel over pipes and in
// automation scripts.

#include "platform/react/js_value.h"

#include <string>
#include <string_view>

namespace platform::react {

// Parses one JSON value filling the whole text (white space around it allowed).
// Integers that fit 64 bits become Int64, other numbers Double. Fails with
// E_INVALIDARG and a text that says where the JSON is malformed, or that it nests
// deeper than kMaxNesting.
JSValue ParseJson(std::string_view text);

// Compact JSON. NaN and infinities, which JSON cannot hold, are written as null;
// invalid UTF-8 in strings becomes U+FFFD.
std::string ToJson(JSValue const& value);

} // namespace platform::react
