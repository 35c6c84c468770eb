/*
 * Converts text between UTF-8, UTF-16 and UTF-32, putting U+FFFD in place of what is malformed
 * instead of failing. The conversions from UTF-8 share DecodeUtf8 and differ in what they do with
 * each code point; those to UTF-8 share append_utf8. Both append helpers rely on their callers to
 * have replaced surrogates and values above 0x10FFFF.
 */
#include "platform/hstring.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

constexpr char32_t replacement = 0xFFFD;

void append_utf16(hstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200
        // give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Calls `emit` with each code point of the UTF-8 text, U+FFFD for each broken sequence.
template <class Emit>
void DecodeUtf8(std::string_view utf8, Emit emit) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            emit(c);
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes; a lower result means an overlong
        // form.
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, which starts no
            // sequence.
            emit(replacement);
            ++i;
            continue;
        }
        // A truncated or broken sequence yields one U+FFFD for the bytes read so far
        // and resumes at the first byte that did not fit.
        size_t k = 1;
        while (k < len && i + k < n && is_continuation(s[i + k])) {
            cp = (cp << 6) | (s[i + k] & 0x3F);
            ++k;
        }
        // Besides cut-off sequences this refuses overlong forms (C0 AF would decode to 0x2F, below
        // 0x80), values beyond Unicode and encoded surrogates.
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            emit(replacement);
        } else {
            emit(cp);
        }
        i += k;
    }
}

} // namespace

hstring to_hstring(std::string_view utf8) {
    hstring out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    DecodeUtf8(utf8, [&out](char32_t cp) { append_utf16(out, cp); });
    return out;
}

std::u32string to_u32string(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    DecodeUtf8(utf8, [&out](char32_t cp) { out.push_back(cp); });
    return out;
}

// Gives the length of the text without a character cut off at its end, so that a stream can be
// split between characters. It looks at the tail alone and does not validate the rest. For "a"
// followed by E2 82, the lead E2 is two bytes from the end but needs three, so the result is 1.
size_t whole_utf8_length(std::string_view utf8) {
    size_t end = utf8.size();
    // A character is at most four bytes: look back over at most three continuations.
    for (size_t back = 1; back <= std::min<size_t>(4, utf8.size()); ++back) {
        const auto byte = uint8_t(utf8[utf8.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        const size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (length > back) {
            end = utf8.size() - back;
        }
        break;
    }
    return end;
}

std::string to_valid_utf8(std::string_view utf8) {
    std::string out;
    // A starting size only: a single broken byte grows to the three bytes of U+FFFD.
    out.reserve(utf8.size());
    DecodeUtf8(utf8, [&out](char32_t cp) { append_utf8(out, cp); });
    return out;
}

std::string to_string(std::u32string_view utf32) {
    std::string out;
    out.reserve(utf32.size());
    for (const char32_t cp : utf32) {
        append_utf8(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? replacement : cp);
    }
    return out;
}

std::string to_string(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate counts only with a low one right after it; the pair is consumed
            // together. A high one alone is replaced, and the unit after it is examined on its
            // own.
            if (i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                const char32_t cp =
                    0x10000 + ((char32_t(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                append_utf8(out, cp);
                ++i;
            } else {
                append_utf8(out, replacement);
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            // The low half of a pair is skipped above, so one met here has no partner.
            append_utf8(out, replacement);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

} // namespace platform
