#pragma once
// A dynamic script value: null, object, array, string (UTF-8), boolean, 64-bit
// integer or double. A value does not change once made, so copies of objects and
// arrays share their members. Object members are ordered by name in byte order.
//
// The conversions accept a value of any type and never fail:
//
// AsDouble:  Null 0; Boolean 0 or 1; Int64 its value; Double itself; Object and Array 0.
//            A String is trimmed of ' ', '\n', '\r', '\t', '\f', '\v'; empty text then
//            gives 0. Otherwise the whole text must be one decimal number: an optional
//            '+' or '-', digits with an optional fraction (".5" and "5." count), and an
//            optional exponent ('e' or 'E', an optional sign, digits). It is read in
//            the "C" locale, rounded to the nearest double; beyond the largest double it
//            gives ±infinity, below the smallest it gives ±0. Any other text, including
//            hexadecimal and "inf", "nan" or "Infinity", gives NaN.
// AsInt64:   Null 0; Boolean 0 or 1; Int64 its value; Object and Array 0. A Double is
//            truncated toward zero, except that NaN and every d with d >= 2^63 or
//            d < -2^63 (so both infinities) give 0; -2^63 itself converts. A String
//            converts to a double as above, then as that Double.
// AsInt32:   the low 32 bits of AsInt64, as a two's-complement value.
// AsBoolean: Null false; Boolean its value; Int64 not 0; Double neither 0 nor NaN;
//            Object and Array true when not empty. A String is true when, with ASCII
//            letters lower-cased and without trimming, it is "true", "1", "yes", "y" or
//            "on".
// AsString:  Null "null"; Boolean "true" or "false"; Int64 in decimal; a String itself;
//            Object and Array "". A Double gives "NaN", "Infinity", "-Infinity", or else
//            printf's "%g" in the "C" locale: 6 significant digits, "1.23457e+06",
//            "0.1", "-0".

#include "platform/react/js_value_type.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::react {

struct IJSValueReader;
struct IJSValueWriter;

namespace detail {
// Integers other than bool, which is a value of its own.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;
} // namespace detail

class JSValue;
using JSValueObject = std::map<std::string, JSValue>;
using JSValueArray = std::vector<JSValue>;

class JSValue {
public:
    JSValue() noexcept = default;
    JSValue(std::nullptr_t) noexcept {}
    JSValue(JSValueObject value);
    JSValue(JSValueArray value);
    JSValue(std::string value) noexcept : value_(std::move(value)) {}
    JSValue(std::string_view value) : value_(std::string(value)) {}
    // A null pointer gives Null.
    JSValue(const char* value);
    JSValue(bool value) noexcept : value_(value) {}
    JSValue(double value) noexcept : value_(value) {}
    // Unsigned values beyond the 64-bit signed range keep their magnitude as a Double.
    template <detail::Integer T>
    JSValue(T value) noexcept {
        if constexpr (std::unsigned_integral<T> && sizeof(T) >= sizeof(int64_t)) {
            if (value > static_cast<T>(INT64_MAX)) {
                value_ = static_cast<double>(value);
                return;
            }
        }
        value_ = static_cast<int64_t>(value);
    }

    JSValueType Type() const noexcept { return static_cast<JSValueType>(value_.index()); }

    // The members of an Object, the items of an Array; empty for any other type.
    JSValueObject const& AsObject() const noexcept;
    JSValueArray const& AsArray() const noexcept;

    std::string AsString() const;
    // The text of a String without a copy; null for any other type.
    std::string const* TryGetString() const noexcept { return std::get_if<std::string>(&value_); }
    bool AsBoolean() const noexcept;
    int64_t AsInt64() const noexcept;
    int32_t AsInt32() const noexcept;
    double AsDouble() const noexcept;

    // Same type and same contents. Doubles compare by value, except that NaN equals
    // NaN so that every value equals itself; an Int64 never equals a Double.
    friend bool operator==(JSValue const& left, JSValue const& right) noexcept;

    // Reads the reader's current value whole, leaving the reader past it. A value
    // nested deeper than kMaxNesting is refused (E_INVALIDARG).
    static JSValue ReadFrom(IJSValueReader& reader);
    void WriteTo(IJSValueWriter& writer) const;

private:
    // Alternatives in JSValueType order, so the index is the type.
    std::variant<std::monostate, std::shared_ptr<JSValueObject const>,
                 std::shared_ptr<JSValueArray const>, std::string, bool, int64_t, double>
        value_;
};

// The reader's current object, read whole (duplicate names: the last wins), or an
// empty map when the current value is no object.
JSValueObject ReadObject(IJSValueReader& reader);
// The reader's current array, read whole, or an empty list when it is no array.
JSValueArray ReadArray(IJSValueReader& reader);

// How deep objects and arrays may nest in a script value that is parsed or read: far
// beyond any property map or argument list, and shallow enough that every recursive
// step over a value stays well within a thread's stack. Parsers and readers refuse
// deeper input by throwing NestingTooDeep(), so hostile input never recurses unbounded.
constexpr size_t kMaxNesting = 1000;
[[noreturn]] void NestingTooDeep();

} // namespace platform::react
