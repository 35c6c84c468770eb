// WebSocket frames against the examples of RFC 6455 (sections 1.3 and 5.7).

#include "web_socket_frames.h"

#include <gtest/gtest.h>

using namespace platform::net::detail;

namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error, and keeps zero
// bytes that a string literal would end at.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes.push_back(char(value));
    }
    return bytes;
}

TEST(WebSocketFramesTest, TheHandshakesAnswerIsTheOneTheStandardGives) {
    EXPECT_EQ(AcceptFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("foob"), "Zm9vYg==");
}

TEST(WebSocketFramesTest, AClientsFrameIsMaskedAndItsLengthTakesTheShortestForm) {
    EXPECT_EQ(EncodeClientFrame(Opcode::Text, "Hello", 0x37fa213d),
              Bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}));
    const std::string mid = EncodeClientFrame(Opcode::Binary, std::string(256, 'x'), 0);
    EXPECT_EQ(mid.substr(0, 4), Bytes({0x82, 0xFE, 0x01, 0x00}));
    // The header takes 4 bytes, since 256 needs the two-byte length, and the mask key takes 4 more
    // even when it is zero.
    EXPECT_EQ(mid.size(), 4u + 4 + 256);
    const std::string large = EncodeClientFrame(Opcode::Binary, std::string(65536, 'x'), 0);
    // 65536 is one more than two bytes can hold, so the length takes the eight-byte form. 0xFF is
    // the mask bit with the marker 127.
    EXPECT_EQ(large.substr(0, 10), Bytes({0x82, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST(WebSocketFramesTest, TheReaderGivesEachFrameOnceItsBytesAreIn) {
    FrameReader reader(1 << 20);
    std::string error;
    // Five frames cover the three length forms, with 2, 3 and 5 bytes, then 256, then 65536. A
    // ping follows the two pieces of "Hello".
    const std::string stream = Bytes({0x01, 0x03, 'H', 'e', 'l'}) + Bytes({0x80, 0x02, 'l', 'o'}) +
                               Bytes({0x89, 0x05, 'H', 'e', 'l', 'l', 'o'}) +
                               Bytes({0x82, 0x7E, 0x01, 0x00}) + std::string(256, 'y') +
                               Bytes({0x82, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0}) +
                               std::string(65536, 'z');
    std::vector<Frame> frames;
    // A byte at a time: nothing comes out half read.
    for (char byte : stream) {
        reader.Add(std::string_view(&byte, 1));
        while (auto frame = reader.Next(error)) {
            frames.push_back(*frame);
        }
        // An unfinished frame and a broken one both return nothing, so the error text is what
        // tells them apart. It must stay empty while bytes are still missing.
        ASSERT_EQ(error, "");
    }
    ASSERT_EQ(frames.size(), 5u);
    // The reader hands out the pieces as they came and does not join them, so the first has `fin`
    // false and the second is a Continuation.
    EXPECT_FALSE(frames[0].fin);
    EXPECT_EQ(frames[0].opcode, Opcode::Text);
    EXPECT_EQ(frames[0].payload, "Hel");
    EXPECT_TRUE(frames[1].fin);
    EXPECT_EQ(frames[1].opcode, Opcode::Continuation);
    EXPECT_EQ(frames[1].payload, "lo");
    EXPECT_EQ(frames[2].opcode, Opcode::Ping);
    EXPECT_EQ(frames[2].payload, "Hello");
    EXPECT_EQ(frames[3].payload, std::string(256, 'y'));
    EXPECT_EQ(frames[4].payload, std::string(65536, 'z'));
}

TEST(WebSocketFramesTest, FramesThatBreakTheProtocolAreRefused) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"masked by the server", Bytes({0x81, 0x85, 1, 2, 3, 4, 'a', 'b', 'c', 'd', 'e'})},
        {"reserved bits", Bytes({0xC1, 0x01, 'a'})},
        {"a control frame in pieces", Bytes({0x09, 0x01, 'a'})},
        {"a control frame too long", Bytes({0x89, 0x7E, 0x00, 0x80}) + std::string(128, 'a')},
        {"an unknown kind", Bytes({0x83, 0x00})},
        {"over the limit", Bytes({0x82, 0x7F, 0, 0, 0, 0, 0, 0x10, 0, 1})},
    };
    for (auto const& c : cases) {
        FrameReader reader(1 << 20);
        reader.Add(c.bytes);
        std::string error;
        EXPECT_FALSE(reader.Next(error).has_value()) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
}

} // namespace
