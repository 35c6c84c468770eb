/*
 * Converts between JSON text and JSValue, with an nlohmann::json tree as the step between. Parsing
 * checks the nesting while the text is read, then FromJson copies the tree recursively. Writing
 * goes the other way through ToNlohmann and a compact dump.
 */
#include "platform/react/json.h"

#include "platform/hresult.h"

#include <cmath>
#include <nlohmann/json.hpp>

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

json ToNlohmann(JSValue const& value) {
    switch (value.Type()) {
    case JSValueType::Object: {
        json j = json::object();
        for (auto const& [name, member] : value.AsObject()) {
            j[name] = ToNlohmann(member);
        }
        return j;
    }
    case JSValueType::Array: {
        json j = json::array();
        for (auto const& item : value.AsArray()) {
            j.push_back(ToNlohmann(item));
        }
        return j;
    }
    case JSValueType::String:
        return value.AsString();
    case JSValueType::Boolean:
        return value.AsBoolean();
    case JSValueType::Int64:
        return value.AsInt64();
    case JSValueType::Double: {
        const double d = value.AsDouble();
        // JSON has no notation for NaN or infinity, so both are written as null.
        return std::isfinite(d) ? json(d) : json();
    }
    default:
        return nullptr;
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
    // An indent of -1 gives a single line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    return ToNlohmann(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace platform::react
