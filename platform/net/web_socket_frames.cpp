/*
 * Builds the masked frames a client sends, cuts a server's byte stream back into frames, and
 * computes the accept value of the upgrade handshake. Bytes given to FrameReader::Add gather in
 * one buffer; Next parses from its front and erases a frame only once all of it is in, so a caller
 * adds what arrived, then calls Next until it gives nothing. Nothing with `error` untouched means
 * more bytes are needed; nothing with `error` set means the stream broke the protocol.
 */
#include "web_socket_frames.h"

#include <openssl/evp.h>

namespace platform::net::detail {

std::string EncodeClientFrame(Opcode opcode, std::string_view payload, uint32_t mask) {
    std::string frame;
    frame.push_back(char(0x80 | uint8_t(opcode)));
    const uint64_t length = payload.size();
    // The shortest length form that fits: up to 125 in the second byte itself, up to 65535 as
    // marker 126 and two bytes, beyond that marker 127 and eight, high byte first. A payload of
    // 300 bytes gives 126, 0x01, 0x2C.
    if (length < 126) {
        frame.push_back(char(0x80 | length));
    } else if (length <= 0xFFFF) {
        frame.push_back(char(0x80 | 126));
        frame.push_back(char(length >> 8));
        frame.push_back(char(length & 0xFF));
    } else {
        frame.push_back(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame.push_back(char((length >> shift) & 0xFF));
        }
    }
    // The key goes out high byte first, and the XOR below takes its bytes in that same order, so
    // the server can undo it.
    const uint8_t key[4] = {uint8_t(mask >> 24), uint8_t(mask >> 16), uint8_t(mask >> 8),
                            uint8_t(mask)};
    frame.append(reinterpret_cast<char const*>(key), 4);
    const size_t start = frame.size();
    frame.append(payload);
    for (size_t i = 0; i < payload.size(); ++i) {
        frame[start + i] = char(uint8_t(frame[start + i]) ^ key[i % 4]);
    }
    return frame;
}

std::optional<Frame> FrameReader::Next(std::string& error) {
    if (buffer_.size() < 2) {
        return std::nullopt;
    }
    const auto byte = [&](size_t i) { return uint8_t(buffer_[i]); };
    const uint8_t first = byte(0);
    const uint8_t second = byte(1);
    if ((first & 0x70) != 0) {
        error = "the server set reserved bits of a frame";
        return std::nullopt;
    }
    if ((second & 0x80) != 0) {
        error = "the server masked a frame";
        return std::nullopt;
    }
    const auto opcode = Opcode(first & 0x0F);
    const bool control = (uint8_t(opcode) & 0x08) != 0;
    switch (opcode) {
    case Opcode::Continuation:
    case Opcode::Text:
    case Opcode::Binary:
    case Opcode::Close:
    case Opcode::Ping:
    case Opcode::Pong:
        break;
    default:
        error = "the server sent a frame of an unknown kind";
        return std::nullopt;
    }
    uint64_t length = second & 0x7F;
    size_t header = 2;
    if (length == 126) {
        if (buffer_.size() < 4) {
            return std::nullopt;
        }
        length = (uint64_t(byte(2)) << 8) | byte(3);
        header = 4;
    } else if (length == 127) {
        if (buffer_.size() < 10) {
            return std::nullopt;
        }
        length = 0;
        for (size_t i = 2; i < 10; ++i) {
            length = (length << 8) | byte(i);
        }
        header = 10;
    }
    const bool fin = (first & 0x80) != 0;
    if (control && (length > 125 || !fin)) {
        error = "the server sent a control frame too long or in pieces";
        return std::nullopt;
    }
    // Tested before the payload is awaited, so an oversized announcement fails at once instead of
    // filling the buffer.
    if (length > largest_) {
        error = "the server sent a message larger than " + std::to_string(largest_) + " bytes";
        return std::nullopt;
    }
    // The branches above returned unless the header's bytes were in, so this subtraction cannot
    // wrap.
    if (buffer_.size() - header < length) {
        return std::nullopt;
    }
    Frame frame{fin, opcode, buffer_.substr(header, size_t(length))};
    buffer_.erase(0, header + size_t(length));
    return frame;
}

std::string Base64(std::string_view bytes) {
    // Four characters for each three bytes begun, and one for the zero EVP_EncodeBlock adds: 20
    // bytes need 4 * 7 + 1 = 29, cut to 28 below.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<unsigned char const*>(bytes.data()), int(bytes.size()));
    encoded.resize(size_t(written));
    return encoded;
}

std::string AcceptFor(std::string const& key) {
    const std::string joined = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(joined.data(), joined.size(), digest, &size, EVP_sha1(), nullptr);
    return Base64(std::string_view(reinterpret_cast<char const*>(digest), size));
}

} // namespace platform::net::detail
