#pragma once
// WebSocket frames (RFC 6455, section 5): what a client writes (always masked) and a
// reader of what a server sends (never masked), kept apart from any connection.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net::detail {

enum class Opcode : uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA
};

struct Frame {
    bool fin = true;
    Opcode opcode = Opcode::Text;
    std::string payload;
};

// A whole frame from the client, its payload masked with `mask`.
std::string EncodeClientFrame(Opcode opcode, std::string_view payload, uint32_t mask);

// Takes a server's bytes as they come and gives back its frames one at a time.
class FrameReader {
public:
    explicit FrameReader(uint64_t largestPayload) : largest_(largestPayload) {}

    void Add(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole frame, if its bytes are all in. Sets `error` and gives nothing once
    // the bytes break the protocol (a masked frame, reserved bits, a control frame too
    // long or in pieces, a payload over the limit).
    std::optional<Frame> Next(std::string& error);

private:
    uint64_t largest_;
    std::string buffer_;
};

// The Sec-WebSocket-Accept a server must answer `key` with: base64(SHA-1(key + GUID)).
std::string AcceptFor(std::string const& key);

// Base64 of `bytes`, with padding.
std::string Base64(std::string_view bytes);

} // namespace platform::net::detail
