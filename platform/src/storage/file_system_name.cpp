/*
 * Converts file names between the system's bytes and UTF-16 without losing names that are not
 * valid UTF-8. Well-formed sequences become ordinary text, and a byte that fits none becomes one
 * unit from U+EF80 to U+EFFF, which ToFileSystemName turns back into that byte.
 */
#include "platform/storage/file_system_name.h"

#include <algorithm>

namespace platform::storage {

namespace {

constexpr char16_t rawByteBase = 0xEF00;

bool IsRawByte(char16_t unit) {
    return unit >= rawByteBase + 0x80 && unit <= rawByteBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
size_t ValidSequenceLength(std::string_view bytes) {
    // `bytes` must not be empty, as the lead byte is read unchecked.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrower second-byte ranges after E0 and F0 refuse overlong forms; the one after F4
        // refuses values above U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

hstring FromFileSystemName(std::string_view bytes) {
    hstring name;
    name.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t valid = ValidSequenceLength(bytes);
        const hstring text = valid > 0 ? to_hstring(bytes.substr(0, valid)) : hstring();
        // A bad byte is consumed alone, so decoding resumes at the next one: C3 28 gives U+EFC3,
        // then "(".
        const size_t length = std::max<size_t>(valid, 1);
        // Genuine text in the reserved range is escaped too, or it would come back as a single
        // byte. U+EF80, stored as EE BE 80, becomes U+EFEE U+EFBE U+EF80.
        if (valid == 0 || IsRawByte(text.front())) {
            for (size_t i = 0; i < length; ++i) {
                name.push_back(rawByteBase + static_cast<unsigned char>(bytes[i]));
            }
        } else {
            name += text;
        }
        bytes.remove_prefix(length);
    }
    return name;
}

std::string ToFileSystemName(std::u16string_view name) {
    std::string bytes;
    bytes.reserve(name.size());
    while (!name.empty()) {
        size_t text = 0;
        while (text < name.size() && !IsRawByte(name[text])) {
            ++text;
        }
        // Converts the whole run up to the next escaped byte at once, which keeps surrogate pairs
        // together.
        bytes += to_string(name.substr(0, text));
        name.remove_prefix(text);
        if (!name.empty()) {
            bytes.push_back(static_cast<char>(name.front() - rawByteBase));
            name.remove_prefix(1);
        }
    }
    return bytes;
}

} // namespace platform::storage
