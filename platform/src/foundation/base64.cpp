/*
 * Converts bytes to base64 text and back. Encoding takes three bytes at a time and looks up two
 * characters per twelve bits, with a separate path for the last one or two bytes. Decoding gathers
 * six bits per character, skips whitespace and returns nullopt for text it cannot accept.
 */
#include "platform/foundation/base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 marks bytes outside the alphabet; 256 entries let any byte serve as an index.
constexpr std::array<int8_t, 256> DecodingTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        table[uint8_t(kAlphabet[i])] = int8_t(i);
    }
    return table;
}

// Every twelve bits as their two characters: a file read as base64 is encoded at half
// the lookups.
constexpr auto kPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    }
    return pairs;
}();

} // namespace

std::string Base64Encode(std::string_view bytes) {
    // Four characters for each group of three bytes, a partial one included: 4 bytes give (4 + 2)
    // / 3 * 4 = 8.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    char* out = text.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, out += 4) {
        // "Man" is 0x4D616E: the upper half 0x4D6 gives "TW" and the lower half 0x16E gives "Fu".
        const uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        std::memcpy(out, kPairs[group >> 12].data(), 2);
        std::memcpy(out + 2, kPairs[group & 0xFFF].data(), 2);
    }
    if (const size_t rest = bytes.size() - i; rest > 0) {
        uint32_t group = uint32_t(in[i]) << 16;
        if (rest == 2) {
            group |= uint32_t(in[i + 1]) << 8;
        }
        out[0] = kAlphabet[(group >> 18) & 63];
        out[1] = kAlphabet[(group >> 12) & 63];
        out[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out[3] = '=';
    }
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    static constexpr auto table = DecodingTable();
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0;
    bool padded = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        if (c == '=') {
            padded = true;
            continue;
        }
        const int8_t value = table[c];
        // After a '=' only whitespace or another '=' may follow.
        if (value < 0 || padded) {
            return std::nullopt;
        }
        group = (group << 6) | uint32_t(value);
        if (++count == 4) {
            bytes.push_back(char((group >> 16) & 0xFF));
            bytes.push_back(char((group >> 8) & 0xFF));
            bytes.push_back(char(group & 0xFF));
            group = 0;
            count = 0;
        }
    }
    // A single leftover character carries six bits, too few for a byte.
    if (count == 1) {
        return std::nullopt;
    }
    // Text without its padding is accepted too. Two characters hold 12 bits, of which the last 4
    // are dropped; three hold 18 and lose 2, so "TWE" gives "Ma".
    if (count == 2) {
        bytes.push_back(char((group >> 4) & 0xFF));
    } else if (count == 3) {
        bytes.push_back(char((group >> 10) & 0xFF));
        bytes.push_back(char((group >> 2) & 0xFF));
    }
    return bytes;
}

} // namespace platform
