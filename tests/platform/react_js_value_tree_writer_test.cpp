/*
 * Feeds call sequences to JSValueTreeWriter and compares the tree that TakeValue hands over. Begin
 * and end calls nest containers, and inside an object a value needs a WritePropertyName before it.
 * Sequences that break this order raise no error: the writer passes over the stray call and builds
 * the tree from the rest. Text arrives as UTF-16 and is compared as UTF-8.
 */
#include "platform/react/js_value_tree_writer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform::react;

TEST(JSValueTreeWriter, BuildsNestedObjects) {
    JSValueTreeWriter writer;
    writer.WriteObjectBegin();
    writer.WritePropertyName(u"topChange");
    writer.WriteObjectBegin();
    writer.WritePropertyName(u"registrationName");
    writer.WriteString(u"onChange");
    writer.WriteObjectEnd();
    writer.WritePropertyName(u"list");
    writer.WriteArrayBegin();
    writer.WriteNull();
    writer.WriteInt64(-1);
    writer.WriteDouble(0.5);
    writer.WriteBoolean(false);
    writer.WriteArrayEnd();
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.TakeValue(),
              JSValue(JSValueObject{
                  {"topChange", JSValueObject{{"registrationName", "onChange"}}},
                  {"list", JSValueArray{nullptr, -1, 0.5, false}},
              }));
}

// Each case gets a fresh writer and reaches it through the IJSValueWriter interface; the label is
// printed on a mismatch to tell which row failed.
TEST(JSValueTreeWriter, OutOfOrderWritesNeverFail) {
    struct Case {
        const char* label;
        std::function<void(IJSValueWriter&)> write;
        JSValue expected;
    };
    const Case cases[] = {
        {"nothing written", [](IJSValueWriter&) {}, nullptr},
        {"member without a name is dropped",
         [](IJSValueWriter& w) {
             w.WriteObjectBegin();
             w.WriteInt64(1);
             w.WritePropertyName(u"a");
             // The 2 uses up the name "a", so the 3 after it has no name and is dropped like the 1
             // before it.
             w.WriteInt64(2);
             w.WriteInt64(3);
             w.WriteObjectEnd();
         },
         JSValueObject{{"a", 2}}},
        {"name outside an object is ignored",
         [](IJSValueWriter& w) {
             w.WriteArrayBegin();
             w.WritePropertyName(u"a");
             w.WriteInt64(1);
             w.WriteArrayEnd();
         },
         JSValueArray{1}},
        {"mismatched end is ignored",
         [](IJSValueWriter& w) {
             w.WriteObjectBegin();
             // The innermost open container is an object, so this array end closes nothing and "a"
             // still lands in that object.
             w.WriteArrayEnd();
             w.WritePropertyName(u"a");
             w.WriteInt64(1);
             w.WriteObjectEnd();
         },
         JSValueObject{{"a", 1}}},
        {"end with nothing open is ignored",
         [](IJSValueWriter& w) {
             w.WriteObjectEnd();
             w.WriteArrayEnd();
             w.WriteString(u"x");
         },
         "x"},
        {"open containers are closed",
         [](IJSValueWriter& w) {
             // Neither container is ended in this case; TakeValue closes both, the array inside
             // the object.
             w.WriteObjectBegin();
             w.WritePropertyName(u"list");
             w.WriteArrayBegin();
             w.WriteInt64(1);
         },
         JSValueObject{{"list", JSValueArray{1}}}},
        {"later top-level value wins",
         [](IJSValueWriter& w) {
             w.WriteInt64(1);
             w.WriteString(u"second");
         },
         "second"},
        {"repeated name keeps the last value",
         [](IJSValueWriter& w) {
             w.WriteObjectBegin();
             w.WritePropertyName(u"a");
             w.WriteInt64(1);
             w.WritePropertyName(u"a");
             w.WriteInt64(2);
             w.WriteObjectEnd();
         },
         JSValueObject{{"a", 2}}},
        {"second name in a row replaces the first",
         [](IJSValueWriter& w) {
             w.WriteObjectBegin();
             w.WritePropertyName(u"a");
             // Only one name is pending at a time: "b" overwrites "a", so no member "a" appears,
             // not even as null.
             w.WritePropertyName(u"b");
             w.WriteObjectBegin();
             w.WriteObjectEnd();
             w.WriteObjectEnd();
         },
         JSValueObject{{"b", JSValueObject{}}}},
    };
    for (auto const& c : cases) {
        JSValueTreeWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.TakeValue(), c.expected) << c.label;
    }
}

TEST(JSValueTreeWriter, InvalidUtf16BecomesReplacementCharacter) {
    JSValueTreeWriter writer;
    writer.WriteObjectBegin();
    // An unpaired high surrogate in the name and an unpaired low one in the value each become
    // U+FFFD, which is EF BF BD in UTF-8.
    writer.WritePropertyName(u"k\xD800");
    writer.WriteString(u"\xDC00v");
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.TakeValue(), JSValue(JSValueObject{{"k\xEF\xBF\xBD", "\xEF\xBF\xBDv"}}));
}

TEST(JSValueTreeWriter, TakeValueStartsOver) {
    JSValueTreeWriter writer;
    writer.WriteArrayBegin();
    writer.WriteInt64(1);
    // Taking the value closes the open array and resets the writer, so the second take gives null
    // and the late WriteArrayEnd finds nothing to close.
    EXPECT_EQ(writer.TakeValue(), JSValue(JSValueArray{1}));
    EXPECT_EQ(writer.TakeValue(), JSValue());
    writer.WriteArrayEnd();
    writer.WriteBoolean(true);
    EXPECT_EQ(writer.TakeValue(), JSValue(true));
}
