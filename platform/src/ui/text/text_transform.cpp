#include "platform/ui/text/text_transform.h"

#include <optional>

namespace platform::ui::text {

namespace {

// Upper-case letters First..Last (every one, or every other one where upper and lower case
// alternate) and what is added to one to make its lower case.
struct CaseRange {
    char32_t First;
    char32_t Last;
    int32_t ToLower;
    char32_t Step;
};

constexpr CaseRange kCases[] = {
    {0x41, 0x5A, 32, 1},    {0xC0, 0xD6, 32, 1},      {0xD8, 0xDE, 32, 1},
    {0x100, 0x12E, 1, 2},   {0x132, 0x136, 1, 2},     {0x139, 0x147, 1, 2},
    {0x14A, 0x176, 1, 2},   {0x178, 0x178, -0x79, 1}, {0x179, 0x17D, 1, 2},
    {0x386, 0x386, 38, 1},  {0x388, 0x38A, 37, 1},    {0x38C, 0x38C, 64, 1},
    {0x38E, 0x38F, 63, 1},  {0x391, 0x3A1, 32, 1},    {0x3A3, 0x3AB, 32, 1},
    {0x400, 0x40F, 80, 1},  {0x410, 0x42F, 32, 1},    {0x460, 0x480, 1, 2},
    {0x48A, 0x4BE, 1, 2},   {0x1E00, 0x1E94, 1, 2},   {0x1E9E, 0x1E9E, -0x1DBF, 1},
    {0x1EA0, 0x1EFE, 1, 2},
};

// Lower-case letters whose upper case is not the reverse of the table's.
constexpr struct {
    char32_t Lower;
    char32_t Upper;
} kOneWayUpper[] = {
    {0xB5, 0x39C},  // micro sign: Greek capital mu
    {0x131, 0x49},  // dotless i: I
    {0x17F, 0x53},  // long s: S
    {0x3C2, 0x3A3}, // final sigma: capital sigma
};

char32_t Lower(char32_t c) {
    if (c == 0x130) {
        // Capital I with a dot: i.
        return 0x69;
    }
    for (auto const& range : kCases) {
        if (c >= range.First && c <= range.Last && (c - range.First) % range.Step == 0) {
            return char32_t(int32_t(c) + range.ToLower);
        }
    }
    return c;
}

char32_t Upper(char32_t c) {
    for (auto const& special : kOneWayUpper) {
        if (c == special.Lower) {
            return special.Upper;
        }
    }
    for (auto const& range : kCases) {
        const auto upper = char32_t(int32_t(c) - range.ToLower);
        if (upper >= range.First && upper <= range.Last &&
            (upper - range.First) % range.Step == 0) {
            return upper;
        }
    }
    return c;
}

bool IsApostrophe(char32_t c) {
    return c == U'\'' || c == 0x2019;
}

// Letters and digits of every script, near enough: what is not ASCII punctuation, space
// or control, Latin-1's signs, or the blocks of punctuation and symbols.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80) {
        return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    }
    if (c < 0xC0) {
        return c == 0xAA || c == 0xB5 || c == 0xBA;
    }
    return c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x2BFF) &&
           !(c >= 0x3000 && c <= 0x303F) && c != 0xFFFD;
}

// The character at the start of `text` and its length in bytes; none for a byte that
// starts no valid sequence.
std::optional<std::pair<char32_t, size_t>> Decode(std::string_view text) {
    const auto lead = uint8_t(text[0]);
    if (lead < 0x80) {
        return std::pair{char32_t(lead), size_t{1}};
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) {
        return std::nullopt;
    }
    char32_t c = lead & (0x7F >> length);
    for (size_t n = 1; n < length; ++n) {
        const auto next = uint8_t(text[n]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::pair{c, length};
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Whether a word goes on after `c`, from whether one went on before it. An apostrophe
// neither starts nor ends one ("don't", "'quoted'").
bool InWordAfter(char32_t c, bool inWord) {
    return IsApostrophe(c) ? inWord : IsWordCharacter(c);
}

} // namespace

std::string Transformed(std::string_view text, TextTransform transform, bool inWord) {
    if (transform == TextTransform::None) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto decoded = Decode(text);
        if (!decoded) {
            out += text[0];
            text.remove_prefix(1);
            inWord = false;
            continue;
        }
        const auto [c, length] = *decoded;
        text.remove_prefix(length);
        const bool upper =
            transform == TextTransform::Uppercase ||
            (transform == TextTransform::Capitalize && !inWord && IsWordCharacter(c));
        if (upper && c == 0xDF) {
            // Sharp s has no single upper case.
            out += transform == TextTransform::Uppercase ? "SS" : "Ss";
        } else if (upper) {
            Append(out, Upper(c));
        } else if (transform == TextTransform::Lowercase) {
            Append(out, Lower(c));
        } else {
            Append(out, c);
        }
        inWord = InWordAfter(c, inWord);
    }
    return out;
}

bool EndsInWord(std::string_view text) {
    bool inWord = false;
    while (!text.empty()) {
        const auto decoded = Decode(text);
        const size_t length = decoded ? decoded->second : 1;
        inWord = decoded && InWordAfter(decoded->first, inWord);
        text.remove_prefix(length);
    }
    return inWord;
}

} // namespace platform::ui::text
