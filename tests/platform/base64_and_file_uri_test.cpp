// Base64 as the script sends binary data, and file URIs as scripts name local files.

#include "platform/foundation/base64.h"
#include "platform/foundation/file_uri.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::foundation;

namespace {

TEST(Base64Test, EncodesAndDecodesEveryLengthAndRefusesWhatIsNotBase64) {
    // RFC 4648's test vectors.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto const& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    // All 256 byte values, so bytes above 127 are covered where char is signed. The length is 3 *
    // 85 + 1, so the text also ends in a padded group.
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(char(i));
    }
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
    // Line breaks and missing padding, as some encoders write them.
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmE"), "fooba");
    // In turn: a character outside the alphabet, a lone character whose six bits cannot fill a
    // byte, data after the padding, and a fifth character left over after a full group of four.
    for (const char* bad : {"Zm9v!", "Z", "Zm==Zm", "Zm9vY"}) {
        EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
    }
}

TEST(FileUriTest, AFileUriNamesItsPathInTheNamesOwnBytes) {
    // The byte E9 alone is not valid UTF-8, yet it must come through unchanged, because a POSIX
    // file name is bytes and not text. An escaped NUL is refused, as it would end the path early
    // in C calls.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"file:///tmp/a%20b.pdf", "/tmp/a b.pdf"},
        {"FILE:///tmp/x", "/tmp/x"},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"file:/tmp/x", "/tmp/x"},
        {"file:///tmp/caf%E9.pdf", "/tmp/caf\xE9.pdf"},
        {"file:///tmp/x?query#part", "/tmp/x"},
        {"file://other.host/tmp/x", std::nullopt},
        {"file://", std::nullopt},
        {"file:relative", std::nullopt},
        {"file:///tmp/%00", std::nullopt},
        {"file:///tmp/%zz", std::nullopt},
        {"http://example/x", std::nullopt},
        {"/tmp/x", std::nullopt},
    };
    for (auto const& [uri, path] : cases) {
        const auto found = FilePathOfUri(uri);
        EXPECT_EQ(found ? std::optional(found->string()) : std::nullopt, path) << uri;
    }
    // In the literal, the dot ends the hex escape; a hex digit there would be read as part of it.
    EXPECT_EQ(FileUriOf("/tmp/a b/caf\xE9.pdf"), "file:///tmp/a%20b/caf%E9.pdf");
    EXPECT_EQ(FilePathOfUri(FileUriOf("/tmp/a b/caf\xE9.pdf"))->string(), "/tmp/a b/caf\xE9.pdf");
}

} // namespace
