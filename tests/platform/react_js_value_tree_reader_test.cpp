/*
 * Drives JSValueTreeReader as a cursor over a JSValue tree: GetNextObjectProperty and
 * GetNextArrayItem step it, while ValueType and the getters look at the value it stands on. A step
 * of the matching kind on a container just reached goes into it. At the end the step returns false
 * and the cursor stands on that container again, so the next call continues in the parent. The
 * later tests cover value conversion, broken text and the ReadObject and ReadArray helpers, which
 * turn a whole value into a container.
 */
#include "platform/react/js_value_tree_reader.h"

#include <gtest/gtest.h>

using namespace platform::react;
using platform::hstring;

TEST(JSValueTreeReader, WalksNestedValuesMemberByMember) {
    JSValueTreeReader reader(JSValueObject{
        {"a", 1},
        {"b", JSValueObject{{"c", JSValueArray{true, "x"}}}},
        {"d", nullptr},
    });
    hstring name;
    ASSERT_EQ(reader.ValueType(), JSValueType::Object);

    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    EXPECT_EQ(name, u"a");
    EXPECT_EQ(reader.ValueType(), JSValueType::Int64);
    EXPECT_EQ(reader.GetInt64(), 1);

    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    EXPECT_EQ(name, u"b");
    EXPECT_EQ(reader.ValueType(), JSValueType::Object);
    ASSERT_TRUE(reader.GetNextObjectProperty(name)); // enters "b"
    EXPECT_EQ(name, u"c");
    EXPECT_EQ(reader.ValueType(), JSValueType::Array);
    ASSERT_TRUE(reader.GetNextArrayItem());
    EXPECT_EQ(reader.ValueType(), JSValueType::Boolean);
    EXPECT_TRUE(reader.GetBoolean());
    ASSERT_TRUE(reader.GetNextArrayItem());
    EXPECT_EQ(reader.GetString(), u"x");
    EXPECT_FALSE(reader.GetNextArrayItem());
    // The false above closed the array, so the cursor is back on it as the value of "c" and the
    // next property call continues in the object around it.
    EXPECT_EQ(reader.ValueType(), JSValueType::Array);
    EXPECT_FALSE(reader.GetNextObjectProperty(name)); // leaves "b"

    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    EXPECT_EQ(name, u"d");
    EXPECT_EQ(reader.ValueType(), JSValueType::Null);
    EXPECT_FALSE(reader.GetNextObjectProperty(name));
    // The root is finished, and further calls of either kind keep returning false.
    EXPECT_FALSE(reader.GetNextObjectProperty(name));
    EXPECT_FALSE(reader.GetNextArrayItem());
}

TEST(JSValueTreeReader, MovesPastValuesItIsNotAskedToEnter) {
    JSValueTreeReader reader(JSValueObject{{"a", JSValueArray{1, 2}}, {"b", "last"}});
    hstring name;
    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    ASSERT_EQ(reader.ValueType(), JSValueType::Array);
    // The cursor stands on the array without having entered it, so asking for a property steps
    // over both items to "b".
    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    EXPECT_EQ(name, u"b");
    // Asking for an array item while reading an object changes nothing.
    EXPECT_FALSE(reader.GetNextArrayItem());
    EXPECT_EQ(reader.GetString(), u"last");
    EXPECT_FALSE(reader.GetNextObjectProperty(name));
}

TEST(JSValueTreeReader, GettersConvertTheCurrentValue) {
    JSValueTreeReader padded(JSValue(" 7 "));
    EXPECT_EQ(padded.GetInt64(), 7);
    EXPECT_EQ(padded.GetDouble(), 7.0);
    // The string reads as the number 7 yet is false as a boolean, while 2.5 below is true: strings
    // do not reach boolean by way of their number.
    EXPECT_FALSE(padded.GetBoolean());
    EXPECT_EQ(padded.GetString(), u" 7 ");

    JSValueTreeReader number(JSValue(2.5));
    EXPECT_EQ(number.GetString(), u"2.5");
    EXPECT_EQ(number.GetInt64(), 2);
    EXPECT_TRUE(number.GetBoolean());
}

TEST(JSValueTreeReader, InvalidUtf8BecomesReplacementCharacter) {
    // 0xFF never occurs in UTF-8, and 0xC3 starts a two-byte sequence whose second byte is absent;
    // each becomes one U+FFFD.
    JSValueTreeReader reader(JSValueObject{{"k\xFF", "v\xC3"}});
    hstring name;
    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    EXPECT_EQ(name, u"k\uFFFD");
    EXPECT_EQ(reader.GetString(), u"v\uFFFD");
}

TEST(JSValueTreeReader, ReadingAsTheOtherKindGivesEmpty) {
    const JSValue notObjects[] = {JSValue(), "x", 1, JSValueArray{1, 2}};
    for (JSValue const& value : notObjects) {
        JSValueTreeReader reader(value);
        EXPECT_TRUE(ReadObject(reader).empty()) << value.AsString();
    }
    const JSValue notArrays[] = {JSValue(), 2.5, JSValueObject{{"a", 1}}};
    for (JSValue const& value : notArrays) {
        JSValueTreeReader reader(value);
        EXPECT_TRUE(ReadArray(reader).empty()) << value.AsString();
    }
}

TEST(JSValueTreeReader, ReadsAPropertyMapWhole) {
    JSValueTreeReader reader(JSValueObject{{"path", "a.pdf"}, {"page", 3}});
    const JSValueObject properties = ReadObject(reader);
    EXPECT_EQ(properties, (JSValueObject{{"page", 3}, {"path", "a.pdf"}}));
}
