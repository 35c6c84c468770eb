#include "platform/react/json.h"

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform::react {

namespace {

using nlohmann::json;

JSValue FromJson(json const& j) {
    switch (j.type()) {
    case json::value_t::object: {
        JSValueObject members;
        for (auto it = j.begin(); it != j.end(); ++it) {
            members.insert_or_assign(it.key(), FromJson(it.value()));
        }
        return JSValue(std::move(members));
    }
    case json::value_t::array: {
        JSValueArray items;
        items.reserve(j.size());
        for (auto const& item : j) {
            items.push_back(FromJson(item));
        }
        return JSValue(std::move(items));
    }
    case json::value_t::string:
        return JSValue(j.get<std::string>());
    case json::value_t::boolean:
        return JSValue(j.get<bool>());
    case json::value_t::number_integer:
        return JSValue(j.get<int64_t>());
    case json::value_t::number_unsigned:
        // The parser reports whole numbers without a minus sign as unsigned, so 5 arrives here and
        // -5 in the branch above.
        return JSValue(j.get<uint64_t>());
    case json::value_t::number_float:
        return JSValue(j.get<double>());
    default:
        return JSValue();
    }
}

// Bytes a JSON string holds as they are.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[size_t(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

// Where the run of plain bytes from `i` ends, looked at eight bytes at a time: a message
// can carry a file's worth of base64.
size_t PlainRunEnd(std::string_view text, size_t i) {
    constexpr uint64_t ones = 0x0101010101010101;
    constexpr uint64_t highs = 0x8080808080808080;
    const auto anyZero = [](uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t v;
        std::memcpy(&v, text.data() + i, 8);
        // Past ASCII, below a space, a quote or a backslash.
        if ((v & highs) != 0 || ((v - 0x20 * ones) & highs) != 0 || anyZero(v ^ ('"' * ones)) ||
            anyZero(v ^ ('\\' * ones))) {
            break;
        }
    }
    while (i < text.size() && kPlain[static_cast<unsigned char>(text[i])]) {
        ++i;
    }
    return i;
}

// Written directly rather than through a json document, in one pass and without copies.
void AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t done = 0;
    const auto flush = [&](size_t upTo) {
        out.append(text.data() + done, upTo - done);
        done = upTo;
    };
    for (size_t i = PlainRunEnd(text, 0); i < text.size(); i = PlainRunEnd(text, i + 1)) {
        const auto c = static_cast<unsigned char>(text[i]);
        flush(i);
        if (c >= 0x80) {
            // A run of bytes past ASCII is where broken UTF-8 can hide; ASCII always ends
            // a sequence, so the run is checked on its own.
            size_t end = i;
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) {
                ++end;
            }
            out += to_valid_utf8(text.substr(i, end - i));
            done = end;
            i = end - 1;
            continue;
        }
        ++done;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
        }
    }
    flush(text.size());
    out.push_back('"');
}

void AppendDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Plain digits where they stay short, as people write them (a time in milliseconds
    // too); an exponent for the very large and very small.
    const double magnitude = std::fabs(d);
    const auto format = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, d, format).ptr;
    const std::string_view digits(buffer, size_t(end - buffer));
    out += digits;
    // A whole double still reads as one, as the script wrote it.
    if (digits.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

// At least the length of the compact JSON of a value without escapes, and a little more,
// so that a message holding a long string is written into one allocation.
size_t RoughSize(JSValue const& value) {
    switch (value.Type()) {
    case JSValueType::Object: {
        size_t size = 2;
        for (auto const& [name, member] : value.AsObject()) {
            size += name.size() + 4 + RoughSize(member);
        }
        return size;
    }
    case JSValueType::Array: {
        size_t size = 2;
        for (auto const& item : value.AsArray()) {
            size += 1 + RoughSize(item);
        }
        return size;
    }
    case JSValueType::String:
        return value.TryGetString()->size() + 2;
    default:
        // The longest number, with room to spare.
        return 32;
    }
}

void AppendJson(std::string& out, JSValue const& value) {
    switch (value.Type()) {
    case JSValueType::Object: {
        out.push_back('{');
        bool first = true;
        for (auto const& [name, member] : value.AsObject()) {
            if (!std::exchange(first, false)) {
                out.push_back(',');
            }
            AppendString(out, name);
            out.push_back(':');
            AppendJson(out, member);
        }
        out.push_back('}');
        return;
    }
    case JSValueType::Array: {
        out.push_back('[');
        bool first = true;
        for (auto const& item : value.AsArray()) {
            if (!std::exchange(first, false)) {
                out.push_back(',');
            }
            AppendJson(out, item);
        }
        out.push_back(']');
        return;
    }
    case JSValueType::String:
        AppendString(out, *value.TryGetString());
        return;
    case JSValueType::Boolean:
        out += value.AsBoolean() ? "true" : "false";
        return;
    case JSValueType::Int64:
        out += std::to_string(value.AsInt64());
        return;
    case JSValueType::Double:
        AppendDouble(out, value.AsDouble());
        return;
    default:
        out += "null";
        return;
    }
}

} // namespace

JSValue ParseJson(std::string_view text) {
    // The parser itself keeps its nesting on the heap, but FromJson recurses: refuse
    // a too-deep container as soon as it opens, before anything of it is built.
    const json::parser_callback_t limitNesting = [](int depth, json::parse_event_t event, json&) {
        // The outermost container opens at depth 0, the same count ReadObjectAt uses: kMaxNesting
        // levels pass and one more is refused.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            static_cast<size_t>(depth) >= kMaxNesting) {
            NestingTooDeep();
        }
        return true;
    };
    // Only the parser's own exceptions are rewrapped. The hresult_error thrown by NestingTooDeep
    // is no json::exception and passes through with its own message.
    try {
        return FromJson(json::parse(text.begin(), text.end(), limitNesting));
    } catch (json::exception const& e) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring(std::string("invalid JSON: ") + e.what()));
    }
}

std::string ToJson(JSValue const& value) {
    std::string out;
    out.reserve(RoughSize(value));
    AppendJson(out, value);
    return out;
}

} // namespace platform::react
