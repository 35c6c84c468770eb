#pragma once
// Base64 (RFC 4648, the standard alphabet with padding), as the script sends binary data.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Base64Encode(std::string_view bytes);
// The bytes `text` encodes; blanks and line breaks are skipped, padding may be left out.
// Nothing when it holds anything else.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace platform
