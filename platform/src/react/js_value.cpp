/*
 * Implements the script value: construction, lenient conversion between its kinds, equality, and
 * recursive copying from a reader and to a writer. Objects and arrays sit behind shared pointers
 * to const data, so copies of a value can share one container. The As conversions do not fail on a
 * kind that does not fit but give an empty container, an empty text, false or 0. Reading counts
 * nesting and stops at kMaxNesting, which bounds the recursion.
 */
#include "platform/react/js_value.h"

#include "platform/hresult.h"
#include "platform/hstring.h"
#include "platform/react/js_value_reader.h"
#include "platform/react/js_value_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace platform::react {

namespace {

constexpr std::string_view whiteSpace = " \n\r\t\f\v";
// Two to the 63rd is exact as a double, whereas the largest int64_t is not and would round up to
// it. Range checks therefore compare against this value.
constexpr double twoToThe63 = 9223372036854775808.0;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns the index of the first non-digit at or after i, or text.size(). Callers compare it with
// the start to learn whether there were digits.
size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

// The power of ten of the leading non-zero digit, for deciding whether a number the
// parser found out of range overflowed or underflowed. Only its sign matters, so the
// exponent is read with saturation.
int64_t DecimalMagnitude(std::string_view integer, std::string_view fraction,
                         std::string_view exponent) {
    int64_t power = 0;
    const bool negative = !exponent.empty() && exponent.front() == '-';
    for (char c : exponent) {
        if (IsDigit(c)) {
            // Capping after each digit keeps the next multiplication far inside int64_t however
            // long the exponent is. The sign character is skipped by the digit test.
            power = std::min<int64_t>(power * 10 + (c - '0'), 1'000'000'000);
        }
    }
    if (negative) {
        power = -power;
    }
    const size_t lead = integer.find_first_not_of('0');
    if (lead != std::string_view::npos) {
        // For "123" the lead is 0 and the size 3, which adds 2, as 123 is 1.23e2. Leading zeros do
        // not count: "00123" gives 2 as well.
        return power + static_cast<int64_t>(integer.size() - lead - 1);
    }
    // For the fraction "00012" the first non-zero digit is at index 3, which gives -4, as 0.00012
    // is 1.2e-4.
    return power - static_cast<int64_t>(fraction.find_first_not_of('0') + 1);
}

// A whole text that is one decimal number, else NaN. std::from_chars alone would also
// take "inf", "nan" and a missing exponent's 'e' as a partial match, so the grammar is
// checked here first.
double ParseDecimal(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t integerStart = i;
    i = SkipDigits(text, i);
    const std::string_view integer = text.substr(integerStart, i - integerStart);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionStart = ++i;
        i = SkipDigits(text, i);
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    // One side of the point may be empty, so "5." and ".5" pass and "." does not. Empty text also
    // ends here, which is why text[0] can be read further down.
    if (integer.empty() && fraction.empty()) {
        return nan;
    }
    std::string_view exponent;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const size_t exponentStart = ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const size_t digits = i;
        i = SkipDigits(text, i);
        // An exponent mark needs at least one digit, so "1e" and "1e+" are not numbers.
        if (i == digits) {
            return nan;
        }
        exponent = text.substr(exponentStart, i - exponentStart);
    }
    // Anything left over spoils the whole text: "12px" is NaN, not 12.
    if (i != text.size()) {
        return nan;
    }

    // from_chars takes a '-' but no '+'.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    // from_chars leaves value untouched when the result is out of range and does not tell which
    // end was passed. The magnitude decides: "1e400" gives 400 and becomes infinity, "1e-400"
    // gives -400 and becomes 0. The sign is put back by hand, so "-1e400" is negative infinity.
    if (result.ec == std::errc::result_out_of_range) {
        value = DecimalMagnitude(integer, fraction, exponent) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
        return negative ? -value : value;
    }
    return value;
}

// Blank text is 0 and surrounding white space is dropped, as JavaScript's Number does: " 12 " is
// 12. White space inside the text still makes it NaN.
double StringToDouble(std::string_view text) {
    const size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) {
        return 0;
    }
    const size_t last = text.find_last_not_of(whiteSpace);
    return ParseDecimal(text.substr(first, last - first + 1));
}

int64_t DoubleToInt64(double value) {
    if (std::isnan(value) || value >= twoToThe63 || value < -twoToThe63) {
        return 0;
    }
    return static_cast<int64_t>(value);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The whole text has to equal one of the words, ignoring ASCII case, so "YES" is true while "
// true" and "2" are false. Only the text is lowered, so a word added to the list must be in lower
// case.
bool StringToBoolean(std::string_view text) {
    for (std::string_view word : {"true", "1", "yes", "y", "on"}) {
        if (std::equal(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return LowerAscii(a) == b; })) {
            return true;
        }
    }
    return false;
}

std::string DoubleToString(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The longest "%g" text with 6 digits: "-1.23457e-308".
    char buffer[32];
    // Six significant digits are kept: 0.1 stays "0.1" and 1234567 becomes "1.23457e+06". to_chars
    // ignores the locale and writes no terminating zero, so the string is built from its end
    // pointer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// The static instance lets AsObject return a reference for a value that is no object. Because it
// is one shared instance, iterators from two separate AsObject calls on such a value can be
// compared with each other.
JSValueObject const& EmptyObject() {
    static const JSValueObject empty;
    return empty;
}

JSValueArray const& EmptyArray() {
    static const JSValueArray empty;
    return empty;
}

} // namespace

JSValue::JSValue(JSValueObject value)
    : value_(std::make_shared<JSValueObject const>(std::move(value))) {}

JSValue::JSValue(JSValueArray value)
    : value_(std::make_shared<JSValueArray const>(std::move(value))) {}

// A null pointer leaves value_ at its default instead of building a string from it.
JSValue::JSValue(const char* value) {
    if (value) {
        value_ = std::string(value);
    }
}

// The reference points into the shared container, or to the static empty object, so a caller must
// keep a value holding that container alive while using it.
JSValueObject const& JSValue::AsObject() const noexcept {
    if (auto object = std::get_if<std::shared_ptr<JSValueObject const>>(&value_)) {
        return **object;
    }
    return EmptyObject();
}

JSValueArray const& JSValue::AsArray() const noexcept {
    if (auto array = std::get_if<std::shared_ptr<JSValueArray const>>(&value_)) {
        return **array;
    }
    return EmptyArray();
}

// Objects and arrays have no text form here and give an empty string; null gives the word "null".
std::string JSValue::AsString() const {
    switch (Type()) {
    case JSValueType::Null:
        return "null";
    case JSValueType::String:
        return std::get<std::string>(value_);
    case JSValueType::Boolean:
        return std::get<bool>(value_) ? "true" : "false";
    case JSValueType::Int64:
        return std::to_string(std::get<int64_t>(value_));
    case JSValueType::Double:
        return DoubleToString(std::get<double>(value_));
    case JSValueType::Object:
    case JSValueType::Array:
        break;
    }
    return {};
}

// Containers are true only when they have members, unlike in JavaScript, where an empty object is
// true. Strings go by StringToBoolean, so "0", "no" and "hello" are all false.
bool JSValue::AsBoolean() const noexcept {
    switch (Type()) {
    case JSValueType::Object:
        return !AsObject().empty();
    case JSValueType::Array:
        return !AsArray().empty();
    case JSValueType::String:
        return StringToBoolean(std::get<std::string>(value_));
    case JSValueType::Boolean:
        return std::get<bool>(value_);
    case JSValueType::Int64:
        return std::get<int64_t>(value_) != 0;
    case JSValueType::Double: {
        const double value = std::get<double>(value_);
        return value != 0 && !std::isnan(value);
    }
    case JSValueType::Null:
        break;
    }
    return false;
}

int64_t JSValue::AsInt64() const noexcept {
    switch (Type()) {
    case JSValueType::Boolean:
        return std::get<bool>(value_) ? 1 : 0;
    case JSValueType::Int64:
        return std::get<int64_t>(value_);
    case JSValueType::Double:
    case JSValueType::String:
        // A string takes the way through double too: "3.9" gives 3 and "abc", being NaN, gives 0.
        // Whole numbers in text are exact only as far as a double holds them, which is up to two
        // to the 53rd.
        return DoubleToInt64(AsDouble());
    case JSValueType::Null:
    case JSValueType::Object:
    case JSValueType::Array:
        break;
    }
    return 0;
}

int32_t JSValue::AsInt32() const noexcept {
    // Keeps the low 32 bits instead of clamping: 4294967297 becomes 1. The step through uint32_t
    // makes the narrowing plain modular arithmetic.
    return static_cast<int32_t>(static_cast<uint32_t>(AsInt64()));
}

double JSValue::AsDouble() const noexcept {
    switch (Type()) {
    case JSValueType::Boolean:
        return std::get<bool>(value_) ? 1 : 0;
    case JSValueType::Int64:
        return static_cast<double>(std::get<int64_t>(value_));
    case JSValueType::Double:
        return std::get<double>(value_);
    case JSValueType::String:
        return StringToDouble(std::get<std::string>(value_));
    case JSValueType::Null:
    case JSValueType::Object:
    case JSValueType::Array:
        break;
    }
    return 0;
}

// Kinds must match before contents are compared, so the Int64 1 and the Double 1.0 are unequal.
bool operator==(JSValue const& left, JSValue const& right) noexcept {
    if (left.Type() != right.Type()) {
        return false;
    }
    switch (left.Type()) {
    case JSValueType::Null:
        return true;
    case JSValueType::Object:
        // Compares the members; comparing value_ itself would compare the shared pointers and call
        // two equal but separately built objects different. Arrays need the same care.
        return left.AsObject() == right.AsObject();
    case JSValueType::Array:
        return left.AsArray() == right.AsArray();
    case JSValueType::Double: {
        const double a = std::get<double>(left.value_);
        const double b = std::get<double>(right.value_);
        // Two NaNs count as equal here, so a value holding NaN equals its own copy.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case JSValueType::String:
    case JSValueType::Boolean:
    case JSValueType::Int64:
        break;
    }
    return left.value_ == right.value_;
}

namespace {

// Declared ahead because values, objects and arrays read one another recursively.
JSValueObject ReadObjectAt(IJSValueReader& reader, size_t depth);
JSValueArray ReadArrayAt(IJSValueReader& reader, size_t depth);

// `depth` counts the containers around the current value.
JSValue ReadValueAt(IJSValueReader& reader, size_t depth) {
    switch (reader.ValueType()) {
    case JSValueType::Object:
        return ReadObjectAt(reader, depth);
    case JSValueType::Array:
        return ReadArrayAt(reader, depth);
    case JSValueType::String:
        return to_string(reader.GetString());
    case JSValueType::Boolean:
        return reader.GetBoolean();
    case JSValueType::Int64:
        return reader.GetInt64();
    case JSValueType::Double:
        return reader.GetDouble();
    case JSValueType::Null:
        break;
    }
    // Also a type number this platform does not know.
    return nullptr;
}

JSValueObject ReadObjectAt(IJSValueReader& reader, size_t depth) {
    JSValueObject object;
    // On another kind of value the result is empty and the reader has not been advanced.
    if (reader.ValueType() != JSValueType::Object) {
        return object;
    }
    // The outermost container has depth 0, so kMaxNesting levels are accepted and the next one
    // throws before it is entered.
    if (depth >= kMaxNesting) {
        NestingTooDeep();
    }
    hstring name;
    while (reader.GetNextObjectProperty(name)) {
        // The nested read has to consume its value completely before the loop asks for the next
        // name. A repeated name keeps its last value.
        object.insert_or_assign(to_string(name), ReadValueAt(reader, depth + 1));
    }
    return object;
}

JSValueArray ReadArrayAt(IJSValueReader& reader, size_t depth) {
    JSValueArray array;
    if (reader.ValueType() != JSValueType::Array) {
        return array;
    }
    if (depth >= kMaxNesting) {
        NestingTooDeep();
    }
    while (reader.GetNextArrayItem()) {
        array.push_back(ReadValueAt(reader, depth + 1));
    }
    return array;
}

} // namespace

JSValue JSValue::ReadFrom(IJSValueReader& reader) {
    return ReadValueAt(reader, 0);
}

// Recurses through the tree and emits a matching end for every begin. Within an object each name
// is written directly before its value, the order JSValueTreeWriter relies on to pair them.
void JSValue::WriteTo(IJSValueWriter& writer) const {
    switch (Type()) {
    case JSValueType::Null:
        writer.WriteNull();
        break;
    case JSValueType::Object:
        writer.WriteObjectBegin();
        for (auto const& [name, member] : AsObject()) {
            writer.WritePropertyName(to_hstring(name));
            member.WriteTo(writer);
        }
        writer.WriteObjectEnd();
        break;
    case JSValueType::Array:
        writer.WriteArrayBegin();
        for (auto const& item : AsArray()) {
            item.WriteTo(writer);
        }
        writer.WriteArrayEnd();
        break;
    case JSValueType::String:
        writer.WriteString(to_hstring(std::get<std::string>(value_)));
        break;
    case JSValueType::Boolean:
        writer.WriteBoolean(std::get<bool>(value_));
        break;
    case JSValueType::Int64:
        writer.WriteInt64(std::get<int64_t>(value_));
        break;
    case JSValueType::Double:
        writer.WriteDouble(std::get<double>(value_));
        break;
    }
}

// Starts at depth 0 like ReadFrom, but gives an empty object when the reader stands on another
// kind of value.
JSValueObject ReadObject(IJSValueReader& reader) {
    return ReadObjectAt(reader, 0);
}

JSValueArray ReadArray(IJSValueReader& reader) {
    return ReadArrayAt(reader, 0);
}

// Shared by the value reader, the tree reader and the JSON parser. Callers have no code for
// carrying on afterwards, so it must always throw.
void NestingTooDeep() {
    throw hresult_error(hr::invalid_parameter, to_hstring("script value nested deeper than " +
                                                          std::to_string(kMaxNesting) + " levels"));
}

} // namespace platform::react
