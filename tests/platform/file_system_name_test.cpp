#include "platform/storage/file_system_name.h"

#include <gtest/gtest.h>

using platform::storage::FromFileSystemName;
using platform::storage::ToFileSystemName;

// Every name the file system can hold becomes a string and back into the same bytes;
// bytes that are not UTF-8 each become one character of U+EF80 to U+EFFF.
TEST(FileSystemName, EveryNameRoundTripsThroughAString) {
    struct Case {
        std::string bytes;
        std::u16string name;
    };
    const Case cases[] = {
        {"/tmp/report.pdf", u"/tmp/report.pdf"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80.pdf", u"caf\u00E9 \U0001F600.pdf"},
        {"caf\xE9.pdf", u"caf\uEFE9.pdf"},                 // Latin-1
        {"\xFF\x80", u"\uEFFF\uEF80"},                     // never valid
        {"\xE2\x82z", u"\uEFE2\uEF82z"},                   // truncated
        {"\xC0\xAF", u"\uEFC0\uEFAF"},                     // overlong "/"
        {"\xED\xA0\x80", u"\uEFED\uEFA0\uEF80"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uEFF4\uEF90\uEF80\uEF80"}, // beyond U+10FFFF
        // A name holding a character of the block itself: escaped a byte at a time, so
        // that the way back cannot take it for a raw byte.
        {"\xEE\xBE\x80", u"\uEFEE\uEFBE\uEF80"},
        {"\xEE\xBD\xBF", u"\uEF7F"}, // U+EF7F, just below the block: plain text
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FromFileSystemName(c.bytes), c.name);
        EXPECT_EQ(ToFileSystemName(c.name), c.bytes);
    }
}
