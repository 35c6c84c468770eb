/*
 * Pins down how script values convert, compare and travel between three forms: the JSValue tree,
 * the reader and writer interfaces, and JSON text. Tables of cases fix the conversions, while
 * round trips send a value through a writer, a reader or the parser and compare it with the
 * original by JSValue equality, so they lean on the equality rules that are tested here too. Small
 * hand-written readers feed in awkward input such as broken UTF-16, repeated names, an unknown
 * type number and endless nesting. One helper checks the error expected when nesting passes the
 * limit.
 */
#include "platform/react/js_value.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/json.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace platform::react;
using platform::hstring;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Exact, with NaN matching NaN and the sign of zero mattering.
bool SameDouble(double a, double b) {
    // Plain == would fail on both counts: NaN is unequal to itself, and 0.0 == -0.0 holds.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Has a member of each value type, with empty and nested containers. The name mixes two-byte and
// four-byte UTF-8 sequences, and the latter need a surrogate pair in UTF-16. The NaN and the
// infinity survive the tree writer and reader but not JSON.
JSValue Everything() {
    return JSValueObject{
        {"null", nullptr},
        {"flag", true},
        {"count", int64_t{-7}},
        {"ratio", 0.25},
        {"name", "Dvo\xC5\x99\xC3\xA1k \xF0\x9F\x8E\xBB"},
        {"list", JSValueArray{1, "two", JSValueArray{}, JSValueObject{{"x", 3.5}}}},
        {"nested", JSValueObject{{"empty", JSValueObject{}}, {"nan", NaN}, {"inf", -Inf}}},
    };
}

// A reader from elsewhere: one object whose members are strings given as UTF-16.
class StringMembersReader : public IJSValueReader {
public:
    explicit StringMembersReader(std::vector<std::pair<hstring, hstring>> members)
        : members_(std::move(members)) {}

    // The position decides the type: 0 is before the first member, 1 to size() is on a member's
    // string, and size() + 1 is past the end, where the reader is back on the object.
    JSValueType ValueType() override {
        return next_ == 0 || next_ > members_.size() ? JSValueType::Object : JSValueType::String;
    }
    bool GetNextObjectProperty(hstring& name) override {
        // Moving to size() + 1 marks the end, and further calls stay there and return false again.
        // An empty list goes straight from 0 to 1, which already counts as past the end.
        if (next_ >= members_.size()) {
            next_ = members_.size() + 1;
            return false;
        }
        // The index moves on as the name is taken, so the value that belongs to it is at next_ -
        // 1.
        name = members_[next_++].first;
        return true;
    }
    bool GetNextArrayItem() override { return false; }
    // Meant to be called while ValueType is String; past the end, next_ - 1 would equal size() and
    // lie outside the list.
    hstring GetString() override { return next_ == 0 ? hstring() : members_[next_ - 1].second; }
    bool GetBoolean() override { return false; }
    int64_t GetInt64() override { return 0; }
    double GetDouble() override { return 0; }

private:
    std::vector<std::pair<hstring, hstring>> members_;
    // One more than the index of the current member, or 0 before the first.
    size_t next_ = 0;
};

// A reader whose value has a type number this platform does not know.
class UnknownTypeReader : public IJSValueReader {
public:
    JSValueType ValueType() override { return static_cast<JSValueType>(42); }
    // Always promises another member, as the next method promises another item. Code that entered
    // this value without checking its type first would never come out.
    bool GetNextObjectProperty(hstring&) override { return true; }
    bool GetNextArrayItem() override { return true; }
    hstring GetString() override { return u"x"; }
    bool GetBoolean() override { return true; }
    int64_t GetInt64() override { return 1; }
    double GetDouble() override { return 1; }
};

// An array of arrays without end: reading it whole can only stop at a limit.
class BottomlessReader : public UnknownTypeReader {
public:
    // The inherited GetNextArrayItem always returns true, so each array entered holds another
    // array and a reader goes ever deeper, not just further along.
    JSValueType ValueType() override { return JSValueType::Array; }
};

// `depth` arrays, one inside the other, around "core".
JSValue Nested(size_t depth) {
    // Built from the inside out: depth 0 gives "core" itself and depth 2 gives [["core"]].
    JSValue value = "core";
    for (size_t i = 0; i < depth; ++i) {
        value = JSValue(JSValueArray{value});
    }
    return value;
}

// Another type of exception is not caught here and fails the test through the framework. The
// message spells out the number of levels, so it has to change together with kMaxNesting.
void ExpectRefusedAsTooDeep(std::function<void()> const& read) {
    try {
        read();
        ADD_FAILURE() << "read a value nested past the limit";
    } catch (platform::hresult_error const& e) {
        EXPECT_EQ(e.code(), platform::hr::invalid_parameter);
        EXPECT_EQ(platform::to_string(e.message()), "script value nested deeper than 1000 levels");
    }
}

} // namespace

TEST(JSValue, ConvertsEveryTypeByTheFixedRules) {
    struct Case {
        const char* label;
        JSValue value;
        // Doubles are cut towards zero, so -2.9 gives -2. NaN, infinities and values outside the
        // signed 64-bit range give 0: 2^63 is just outside, -2^63 just inside. A string goes by
        // its number, so "12.5" padded with blanks gives 12.
        int64_t integer;
        // A string must be a whole decimal number once blanks around it are dropped; otherwise it
        // is NaN, and hex and the names of infinity are not accepted. An empty or blank string is
        // 0. INT64_MAX becomes 2^63, the nearest double.
        double number;
        // Numbers are true unless they are zero or NaN, and containers are true unless they are
        // empty. Strings are true only for a few words in either case, compared without trimming:
        // "Yes" is true, " YES" is not, and neither is "12.5".
        bool boolean;
        // Doubles are written with six significant digits, so 1234567.0 loses its last one.
        // Strings come back byte for byte, even invalid UTF-8, and containers give an empty text.
        std::string text;
    };
    const Case cases[] = {
        {"null", nullptr, 0, 0, false, "null"},
        {"false", false, 0, 0, false, "false"},
        {"true", true, 1, 1, true, "true"},
        {"int 0", 0, 0, 0, false, "0"},
        {"int -42", -42, -42, -42, true, "-42"},
        {"int min", INT64_MIN, INT64_MIN, -9223372036854775808.0, true, "-9223372036854775808"},
        {"int max", INT64_MAX, INT64_MAX, 9223372036854775808.0, true, "9223372036854775807"},
        {"double 0", 0.0, 0, 0, false, "0"},
        {"double -0", -0.0, 0, -0.0, false, "-0"},
        {"double 2.9", 2.9, 2, 2.9, true, "2.9"},
        {"double -2.9", -2.9, -2, -2.9, true, "-2.9"},
        {"double 0.1", 0.1, 0, 0.1, true, "0.1"},
        {"double 1234567", 1234567.0, 1234567, 1234567.0, true, "1.23457e+06"},
        {"double NaN", NaN, 0, NaN, false, "NaN"},
        {"double +Inf", Inf, 0, Inf, true, "Infinity"},
        {"double -Inf", -Inf, 0, -Inf, true, "-Infinity"},
        {"double 1e300", 1e300, 0, 1e300, true, "1e+300"},
        {"double 9.3e18", 9.3e18, 0, 9.3e18, true, "9.3e+18"},
        {"double 2^63", 9223372036854775808.0, 0, 9223372036854775808.0, true, "9.22337e+18"},
        {"double -2^63", -9223372036854775808.0, INT64_MIN, -9223372036854775808.0, true,
         "-9.22337e+18"},
        {"string empty", "", 0, 0, false, ""},
        {"string blank", " \t\n", 0, 0, false, " \t\n"},
        {"string padded", "  12.5\n", 12, 12.5, false, "  12.5\n"},
        {"string all spaces", " \n\r\t\f\v-3\v\f\t\r\n ", -3, -3, false,
         " \n\r\t\f\v-3\v\f\t\r\n "},
        {"string 5x", "5x", 0, NaN, false, "5x"},
        {"string 1e3", "1e3", 1000, 1000, false, "1e3"},
        {"string +4", "+4", 4, 4, false, "+4"},
        {"string .5", ".5", 0, 0.5, false, ".5"},
        {"string 5.", "5.", 5, 5, false, "5."},
        {"string -2.5E-1", "-2.5E-1", 0, -0.25, false, "-2.5E-1"},
        {"string 0x10", "0x10", 0, NaN, false, "0x10"},
        {"string inf", "inf", 0, NaN, false, "inf"},
        {"string -Infinity", "-Infinity", 0, NaN, false, "-Infinity"},
        {"string Infinity", "Infinity", 0, NaN, false, "Infinity"},
        {"string nan", "nan", 0, NaN, false, "nan"},
        {"string NaN", "NaN", 0, NaN, false, "NaN"},
        {"string sign only", "-", 0, NaN, false, "-"},
        {"string dot only", ".", 0, NaN, false, "."},
        {"string bare exponent", "1e", 0, NaN, false, "1e"},
        {"string inner space", "1 2", 0, NaN, false, "1 2"},
        {"string 1e400", "1e400", 0, Inf, false, "1e400"},
        {"string -1e400", "-1e400", 0, -Inf, false, "-1e400"},
        {"string 1e-400", "1e-400", 0, 0, false, "1e-400"},
        {"string huge exponent", "0.001e-99999999999999999999", 0, 0, false,
         "0.001e-99999999999999999999"},
        {"string 1", "1", 1, 1, true, "1"},
        {"string TRUE", "TRUE", 0, NaN, true, "TRUE"},
        {"string On", "On", 0, NaN, true, "On"},
        {"string y", "y", 0, NaN, true, "y"},
        {"string Yes", "Yes", 0, NaN, true, "Yes"},
        {"string  YES", " YES", 0, NaN, false, " YES"},
        {"string off", "off", 0, NaN, false, "off"},
        {"string invalid UTF-8", "\xFF", 0, NaN, false, "\xFF"},
        {"object empty", JSValueObject{}, 0, 0, false, ""},
        {"object", JSValueObject{{"a", 1}}, 0, 0, true, ""},
        {"array empty", JSValueArray{}, 0, 0, false, ""},
        {"array", JSValueArray{JSValue()}, 0, 0, true, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.AsInt64(), c.integer);
        // The predicate is needed because EXPECT_EQ would reject the NaN rows and accept a zero of
        // the wrong sign.
        EXPECT_PRED2(SameDouble, c.value.AsDouble(), c.number);
        EXPECT_EQ(c.value.AsBoolean(), c.boolean);
        EXPECT_EQ(c.value.AsString(), c.text);
    }
}

TEST(JSValue, Int32TakesTheLow32Bits) {
    struct Case {
        JSValue value;
        int32_t expected;
    };
    // 4294967297 is 2^32 + 1, so its low half is 1, and 2^31 has only the sign bit set, which
    // gives INT32_MIN. Doubles and strings become 64-bit integers first, so 4294967297.9 loses its
    // fraction and then its high half.
    const Case cases[] = {
        {int64_t{4294967297}, 1},
        {int64_t{2147483648}, INT32_MIN},
        {-1, -1},
        {4294967297.9, 1},
        {"4294967297", 1},
        {" 3 ", 3},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.value.AsInt32(), c.expected) << c.value.AsString();
    }
}

TEST(JSValue, ConstructionPicksTheType) {
    struct Case {
        JSValue value;
        JSValueType type;
    };
    // A null character pointer makes a Null, not an empty string. Unsigned values stay integers as
    // long as they fit: INT64_MAX held in a uint64_t is the largest that does.
    const Case cases[] = {
        {JSValue(), JSValueType::Null},
        {nullptr, JSValueType::Null},
        {static_cast<const char*>(nullptr), JSValueType::Null},
        {JSValueObject{}, JSValueType::Object},
        {JSValueArray{}, JSValueType::Array},
        {"text", JSValueType::String},
        {std::string("text"), JSValueType::String},
        {std::string_view("text"), JSValueType::String},
        {false, JSValueType::Boolean},
        {0, JSValueType::Int64},
        {uint32_t{4000000000}, JSValueType::Int64},
        {uint64_t{INT64_MAX}, JSValueType::Int64},
        {1.5f, JSValueType::Double},
        {0.0, JSValueType::Double},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.value.Type(), c.type) << c.value.AsString();
    }
    // Beyond the signed range an unsigned value keeps its magnitude rather than wrap.
    const JSValue large(UINT64_MAX);
    EXPECT_EQ(large.Type(), JSValueType::Double);
    // The nearest double to 2^64 - 1 is 2^64, so the literal and the stored value round alike.
    EXPECT_EQ(large.AsDouble(), 18446744073709551615.0);
}

TEST(JSValue, ObjectMembersAreOrderedByNameInByteOrder) {
    // Bytes must compare as unsigned: 0xC3 comes after "b", while as a negative signed char it
    // would come before "B".
    const JSValue value = JSValueObject{{"b", 1}, {"\xC3\xA9", 2}, {"a", 3}, {"B", 4}, {"", 5}};
    std::string names;
    for (auto const& [name, member] : value.AsObject()) {
        names += "[" + name + "]";
    }
    EXPECT_EQ(names, "[][B][a][b][\xC3\xA9]");
}

TEST(JSValue, ContainerAccessorsAreEmptyForOtherTypes) {
    // A wrong type gives an empty container to loop over, not an exception, so callers need no
    // type check first.
    for (JSValue const& value : {JSValue(), JSValue("x"), JSValue(1), JSValue(JSValueArray{1})}) {
        EXPECT_TRUE(value.AsObject().empty());
    }
    for (JSValue const& value : {JSValue(), JSValue(true), JSValue(JSValueObject{{"a", 1}})}) {
        EXPECT_TRUE(value.AsArray().empty());
    }
    const JSValue list = JSValueArray{1, "a"};
    // Asserted because the next line indexes the second item.
    ASSERT_EQ(list.AsArray().size(), 2u);
    EXPECT_EQ(list.AsArray()[1], JSValue("a"));
}

TEST(JSValue, EqualityNeedsTheSameTypeAndContents) {
    EXPECT_EQ(Everything(), Everything());
    // NaN equals NaN here, unlike in C++, so that a value holding one can equal its own copy. The
    // sign of zero is ignored, unlike in SameDouble. An Int64 never equals a Double, even for the
    // same number.
    EXPECT_EQ(JSValue(NaN), JSValue(NaN));
    EXPECT_EQ(JSValue(0.0), JSValue(-0.0));
    EXPECT_NE(JSValue(1), JSValue(1.0));
    EXPECT_NE(JSValue("1"), JSValue(1));
    EXPECT_NE(JSValue(), JSValue(false));
    EXPECT_NE(JSValue(JSValueObject{}), JSValue(JSValueArray{}));
    EXPECT_NE(JSValue(JSValueObject{{"a", 1}}), JSValue(JSValueObject{{"a", 2}}));
    EXPECT_NE(JSValue(JSValueObject{{"a", 1}}), JSValue(JSValueObject{{"b", 1}}));
    EXPECT_NE(JSValue(JSValueArray{1, 2}), JSValue(JSValueArray{2, 1}));
}

TEST(JSValue, RoundTripsThroughTreeWriterAndReader) {
    const JSValue original = Everything();

    JSValueTreeWriter writer;
    original.WriteTo(writer);
    EXPECT_EQ(writer.TakeValue(), original);

    // Reads from the original and not from the writer's result, so a fault in one direction does
    // not show up as a failure of the other.
    JSValueTreeReader reader(original);
    EXPECT_EQ(JSValue::ReadFrom(reader), original);
}

TEST(JSValue, RoundTripsEdgeScalars) {
    // The explicit length keeps the zero byte inside the string, which would otherwise end at "a".
    // 1e-320 is below the normal range of doubles, so it is lost if small values are flushed to
    // zero.
    const JSValue scalars[] = {
        JSValue(), INT64_MIN, INT64_MAX, NaN, Inf, -Inf, -0.0, 1e-320, "", std::string("a\0b", 3),
        true,
    };
    for (JSValue const& value : scalars) {
        JSValueTreeWriter writer;
        value.WriteTo(writer);
        const JSValue written = writer.TakeValue();
        EXPECT_EQ(written, value) << value.AsString();
        // Reads what the writer produced, so each scalar makes the whole trip in one chain.
        JSValueTreeReader reader(written);
        EXPECT_EQ(JSValue::ReadFrom(reader), value) << value.AsString();
    }
}

TEST(JSValue, DeepNestingRoundTrips) {
    JSValue value = "core";
    // Makes exactly 1000 levels, the deepest nesting still accepted, with objects at even steps
    // and arrays at odd ones so that both kinds count towards it.
    for (int depth = 0; depth < 1000; ++depth) {
        value = depth % 2 ? JSValue(JSValueArray{value}) : JSValue(JSValueObject{{"in", value}});
    }
    JSValueTreeWriter writer;
    value.WriteTo(writer);
    const JSValue written = writer.TakeValue();
    EXPECT_EQ(written, value);
    JSValueTreeReader reader(written);
    EXPECT_EQ(JSValue::ReadFrom(reader), value);
}

TEST(JSValue, ReadersRefuseNestingPastTheLimit) {
    BottomlessReader bottomless;
    // This reader has no limit of its own, so the refusal must come from ReadFrom, and in the next
    // line from ReadArray, which is a separate way in.
    ExpectRefusedAsTooDeep([&] { JSValue::ReadFrom(bottomless); });
    ExpectRefusedAsTooDeep([&] { ReadArray(bottomless); });

    // Exactly at the limit must still pass; together with the next reader, one level deeper, this
    // fixes the boundary.
    JSValueTreeReader deepest(Nested(kMaxNesting));
    EXPECT_EQ(JSValue::ReadFrom(deepest), Nested(kMaxNesting));
    // The tree reader refuses to enter the container past the limit, whoever reads it.
    JSValueTreeReader tooDeep(Nested(kMaxNesting + 1));
    // Each call steps into the first item. Without a refusal the walk would reach the core and
    // come back out, the loop would end, and the helper would report a failure.
    ExpectRefusedAsTooDeep([&] {
        while (tooDeep.GetNextArrayItem()) {
        }
    });
}

TEST(JSValue, JsonNestedPastTheLimitIsRefusedWithoutRecursing) {
    const auto nestedJson = [](size_t depth) {
        return std::string(depth, '[') + "\"core\"" + std::string(depth, ']');
    };
    EXPECT_EQ(ParseJson(nestedJson(kMaxNesting)), Nested(kMaxNesting));
    // The object around the arrays is a level as well, so the first text has kMaxNesting + 2. The
    // second is deep enough that a parser using one stack frame per level could run out of stack
    // before it noticed.
    for (const size_t depth : {kMaxNesting + 1, size_t{100'000}}) {
        const std::string text = "{\"a\": " + nestedJson(depth) + "}";
        ExpectRefusedAsTooDeep([&] { ParseJson(text); });
    }
}

TEST(JSValue, JsonTextOfEachKind) {
    const struct {
        JSValue value;
        // A Double keeps a point or an exponent, as in "100.0", so that it is not read back as an
        // Int64. Members come out in name order. Control characters below 0x20 are escaped, but
        // "/" and 0x7F are not. In "a\xE2\x82z\xC3" the cut-off three-byte sequence becomes one
        // replacement, the z stays, and the lone last byte becomes another.
        std::string json;
    } cases[] = {
        {JSValue(), "null"},
        {JSValueObject{{"b", false}, {"a", true}}, R"({"a":true,"b":false})"},
        {JSValueArray{int64_t{-7}, JSValueArray{}, JSValueObject{}}, "[-7,[],{}]"},
        {100.0, "100.0"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {1735900000000.0, "1735900000000.0"},
        {0.00001, "0.00001"},
        {1e-6, "1e-06"},
        {1e16, "1e+16"},
        {5e-324, "5e-324"},
        {-2.5e-300, "-2.5e-300"},
        {JSValueArray{NaN, Inf, -Inf}, "[null,null,null]"},
        {"quote \" slash \\ / tab \t line \n\r\b\f",
         R"("quote \" slash \\ / tab \t line \n\r\b\f")"},
        {std::string("nul \0 unit \x1f del \x7f", 18), "\"nul \\u0000 unit \\u001f del \x7f\""},
        {"Dvo\xC5\x99\xC3\xA1k \xF0\x9F\x8E\xBB", "\"Dvo\xC5\x99\xC3\xA1k \xF0\x9F\x8E\xBB\""},
        // Broken UTF-8, in a value and in a name, each broken sequence one U+FFFD.
        {JSValueObject{{"k\xFF", "a\xE2\x82z\xC3"}},
         "{\"k\xEF\xBF\xBD\":\"a\xEF\xBF\xBDz\xEF\xBF\xBD\"}"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ToJson(c.value), c.json);
    }
}

TEST(JSValue, JsonEscapesABytePlacedAnywhereInALongString) {
    // Long strings are looked at eight bytes at a time: each place in and around a group.
    for (const char special : {'"', '\\', '\n', '\x01', '\x1f'}) {
        // Twenty-four characters make three groups, so the byte passes through each place of a
        // first, a middle and a last group.
        for (size_t at = 0; at < 24; ++at) {
            std::string text(24, 'a');
            text[at] = special;
            EXPECT_EQ(ParseJson(ToJson(text)), JSValue(text)) << int(special) << " at " << at;
        }
    }
    // This one cannot be checked by a round trip, because the bad byte is replaced for good, so
    // the text itself is compared. Index 15 is the last place of the second group, which leaves 15
    // letters before it and 8 after.
    std::string broken(24, 'a');
    broken[15] = '\xFF';
    EXPECT_EQ(ToJson(broken),
              "\"" + std::string(15, 'a') + "\xEF\xBF\xBD" + std::string(8, 'a') + "\"");
}

TEST(JSValue, JsonRoundTripsWhatItCanHold) {
    // JSON has no NaN or infinities; they come back as null.
    auto expected = Everything().AsObject();
    // The members changed here are the only ones expected to differ; the count must still come
    // back as an Int64 and the ratio as a Double, since equality compares types.
    expected["nested"] =
        JSValueObject{{"empty", JSValueObject{}}, {"nan", nullptr}, {"inf", nullptr}};
    EXPECT_EQ(ParseJson(ToJson(Everything())), JSValue(std::move(expected)));
}

TEST(JSValue, InvalidUtf16FromAReaderBecomesReplacementCharacter) {
    // The name ends in a lone high surrogate and its value starts with a lone low one. They are in
    // different strings, so they must not be joined into a pair, and each becomes its own U+FFFD.
    StringMembersReader reader({{u"k\xD800", u"\xDC00v"}, {u"ok", u"a\xD83D"}});
    EXPECT_EQ(JSValue::ReadFrom(reader), JSValue(JSValueObject{
                                             {"k\xEF\xBF\xBD", "\xEF\xBF\xBDv"},
                                             {"ok", "a\xEF\xBF\xBD"},
                                         }));
}

TEST(JSValue, ReadingAnObjectKeepsTheLastOfRepeatedNames) {
    StringMembersReader reader({{u"b", u"1"}, {u"a", u"2"}, {u"b", u"3"}});
    // "b" is given twice, as 1 and then as 3, and the later value replaces the earlier one without
    // adding a second member.
    EXPECT_EQ(ReadObject(reader), (JSValueObject{{"a", "2"}, {"b", "3"}}));
}

TEST(JSValue, UnknownTypeFromAReaderReadsAsNull) {
    // The reader keeps no state, so the same one serves all three calls.
    UnknownTypeReader reader;
    EXPECT_EQ(JSValue::ReadFrom(reader), JSValue());
    EXPECT_TRUE(ReadObject(reader).empty());
    EXPECT_TRUE(ReadArray(reader).empty());
}
