#include "EnumFromString.h"

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <charconv>
#include <limits>
#include <regex>
#include <string>

namespace Quillet {

using namespace platform;

int32_t EnumFromString(std::u16string_view text,
                       std::span<std::pair<std::u16string_view, int32_t> const> values) {
    static const std::regex separators(R"(^\s+|\s*,\s*|\s+$)");
    const std::string utf8 = to_string(text);
    int32_t value = 0;
    bool anyPiece = false;
    for (std::sregex_token_iterator piece(utf8.begin(), utf8.end(), separators, -1), end;
         piece != end; ++piece) {
        const std::string word = *piece;
        if (word.empty()) {
            continue;
        }
        anyPiece = true;
        const hstring name = to_hstring(word);
        bool named = false;
        for (auto const& [valueName, namedValue] : values) {
            if (valueName == name) {
                value = namedValue;
                named = true;
                break;
            }
        }
        if (named) {
            continue;
        }
        int64_t number = 0;
        const auto [rest, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (error == std::errc::result_out_of_range ||
            (error == std::errc() && rest == word.data() + word.size() &&
             (number < std::numeric_limits<int32_t>::min() ||
              number > std::numeric_limits<int32_t>::max()))) {
            throw hresult_error(hr::bounds, u"'" + name + u"' is beyond 32 bits.");
        }
        if (error != std::errc() || rest != word.data() + word.size()) {
            throw hresult_error(hr::invalid_parameter,
                                u"'" + name + u"' is neither a value name nor a number.");
        }
        value |= static_cast<int32_t>(number);
    }
    if (!anyPiece) {
        throw hresult_error(hr::invalid_parameter, u"The text names no value.");
    }
    return value;
}

} // namespace Quillet
