#include "platform/hstring.h"

#include <gtest/gtest.h>

using platform::to_hstring;
using platform::to_string;

TEST(Utf, RoundTripsValidText) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
    const auto wide = to_hstring(text);
    EXPECT_EQ(wide, u"a\u00E9\u20AC\U0001F600z");
    EXPECT_EQ(to_string(wide), text);
    const auto points = platform::to_u32string(text);
    EXPECT_EQ(points, U"a\u00E9\u20AC\U0001F600z");
    EXPECT_EQ(to_string(points), text);
}

TEST(Utf, InvalidUtf8BecomesReplacementCharacter) {
    struct Case {
        std::string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},             // never a lead byte
        {"a\x80z", u"a\uFFFDz"},         // stray continuation byte
        {"\xC3", u"\uFFFD"},             // truncated at the end
        {"\xE2\x82z", u"\uFFFDz"},       // truncated before an ASCII byte
        {"\xC0\x80", u"\uFFFD"},         // overlong NUL
        {"\xED\xA0\x80", u"\uFFFD"},     // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // beyond U+10FFFF
        {std::string("\0x", 2), std::u16string(u"\0x", 2)},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(to_hstring(c.input), c.expected) << "input bytes: " << c.input.size();
        EXPECT_EQ(to_string(platform::to_u32string(c.input)), to_string(c.expected));
    }
}

TEST(Utf, CodePointsThatAreNoCharactersBecomeReplacementCharacter) {
    EXPECT_EQ(to_string(std::u32string{0xD800, U'a', 0x110000}), "\xEF\xBF\xBD"
                                                                 "a\xEF\xBF\xBD");
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacter) {
    EXPECT_EQ(to_string(u"\xD800"), "\xEF\xBF\xBD");
    EXPECT_EQ(to_string(u"\xDC00x"), "\xEF\xBF\xBDx");
    // The expected literal is split because "a" is a hex digit and would be read as part of the
    // \xBD escape.
    EXPECT_EQ(to_string(std::u16string{0xD83D, u'a'}), "\xEF\xBF\xBD"
                                                       "a");
}

// A stream's chunk ends on a whole character: the bytes of one cut in two wait for the next.
TEST(WholeUtf8Length, StopsBeforeACharacterCutByTheEnd) {
    const struct {
        std::string_view bytes;
        size_t whole;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"ab\xC3", 2},            // é cut after its lead byte
        {"ab\xC3\xA9", 4},        // é whole
        {"a\xE2\x80", 1},         // – cut after two of its three bytes
        {"a\xF0\x9F\x98", 1},     // an emoji cut after three of its four
        {"a\xF0\x9F\x98\x80", 5}, // the emoji whole
        {"\xF0\x9F", 0},          // only the start of one character
    };
    for (auto const& c : cases) {
        EXPECT_EQ(platform::whole_utf8_length(c.bytes), c.whole) << c.bytes.size();
    }
}
