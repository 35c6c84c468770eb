/*
 * Speaks HTTP/1.1 and WebSocket over plain sockets, with a blocking thread for each connection.
 * The constructor binds and starts the accepting thread, which starts a Serve thread for each
 * client; Serve then reads a request, records it and passes it to the handler as an Exchange,
 * until the connection ends. Bytes read past a request stay in a buffer that Serve and the
 * Exchange share, so the next request or the first WebSocket frame is not lost. One mutex guards
 * the lists and the stopping flag. Shutdown wakes the blocked threads first, then joins them, and
 * closes the descriptors last.
 */
#include "local_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace test_net {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

const char* Reason(int status) {
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // A status not listed here still gets a phrase, so the status line keeps its usual three
        // parts.
        return "Status";
    }
}

// A send may take just part of the bytes, so this goes on with the rest until none are left. On an
// error it returns quietly: a client that has hung up does not make the handler fail.
void SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it
        // SIGPIPE would end the whole test process.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(size_t(sent));
    }
}

// Leaves out the blank line that ends the head, so callers can add headers of their own. Each
// caller must write that last "\r\n" itself.
std::string Head(int status, Headers const& headers) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    for (auto const& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    return head;
}

// Reads more of the connection into `buffer`; false once it has ended.
bool ReadMore(int socket, std::string& buffer) {
    char chunk[16384];
    // Blocks until something arrives. Zero means that the peer has closed or the socket was shut
    // down, which is how the destructor wakes a waiting thread.
    const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
    if (got <= 0) {
        return false;
    }
    buffer.append(chunk, size_t(got));
    return true;
}

// The next request on the connection, or nothing once it ends.
std::optional<Request> ReadRequest(int socket, std::string& buffer) {
    size_t end = 0;
    // The buffer is searched before the socket is read, because an earlier read may already have
    // brought in this request.
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!ReadMore(socket, buffer)) {
            return std::nullopt;
        }
    }
    Request request;
    const std::string head = buffer.substr(0, end);
    buffer.erase(0, end + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const size_t space = first.find(' ');
    const size_t second = first.find(' ', space + 1);
    request.method = first.substr(0, space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
    // position 4.
    request.target = first.substr(space + 1, second - space - 1);
    // The head was cut before its blank line, so the last header has no line end after it and the
    // search returns npos, which stops the loop. A request without headers skips the loop.
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string value = line.substr(colon + 1);
        // Drops the blanks after the colon. If the value is nothing but blanks the search gives
        // npos, and the erase empties it.
        value.erase(0, value.find_first_not_of(" \t"));
        request.headers.emplace_back(line.substr(0, colon), value);
    }
    if (Lower(request.Header("Transfer-Encoding")) == "chunked") {
        for (;;) {
            size_t size_end = 0;
            while ((size_end = buffer.find("\r\n")) == std::string::npos) {
                if (!ReadMore(socket, buffer)) {
                    return std::nullopt;
                }
            }
            // Chunk sizes are hexadecimal, and parsing stops at the first other character, so
            // "1a;x=1" gives 26.
            const size_t size = std::stoul(buffer.substr(0, size_end), nullptr, 16);
            // Waits for the size line, the data and the line end after each. "5\r\nhello\r\n"
            // needs 1 + 2 + 5 + 2 = 10 bytes, and the closing "0\r\n\r\n" needs 5.
            while (buffer.size() < size_end + 2 + size + 2) {
                if (!ReadMore(socket, buffer)) {
                    return std::nullopt;
                }
            }
            request.body += buffer.substr(size_end + 2, size);
            buffer.erase(0, size_end + 2 + size + 2);
            if (size == 0) {
                break;
            }
        }
    } else if (const auto length = request.Header("Content-Length"); !length.empty()) {
        const size_t size = std::stoul(length);
        while (buffer.size() < size) {
            if (!ReadMore(socket, buffer)) {
                return std::nullopt;
            }
        }
        request.body = buffer.substr(0, size);
        // Takes away exactly the body, so what follows is kept for the next request on the
        // connection.
        buffer.erase(0, size);
    }
    return request;
}

} // namespace

std::string Request::Header(std::string_view name) const {
    const std::string wanted = Lower(name);
    // When a header is repeated, the first one is returned.
    for (auto const& [key, value] : headers) {
        if (Lower(key) == wanted) {
            return value;
        }
    }
    return {};
}

void Exchange::Respond(int status, Headers const& headers, std::string_view body) {
    std::string response = Head(status, headers);
    // The length is added here, so the handler's headers should not carry one of their own.
    response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // CloseAfter has to be called before the response for the client to be told. Called later, it
    // still ends the connection once the handler returns.
    if (close_) {
        response += "Connection: close\r\n";
    }
    response += "\r\n";
    response += body;
    SendAll(socket_, response);
}

void Exchange::BeginChunked(int status, Headers const& headers) {
    std::string head = Head(status, headers) + "Transfer-Encoding: chunked\r\n";
    if (close_) {
        head += "Connection: close\r\n";
    }
    SendAll(socket_, head + "\r\n");
}

void Exchange::Chunk(std::string_view bytes) {
    char size[32];
    // The size goes out in hexadecimal, so 26 bytes are announced as "1a". An empty `bytes` would
    // write "0\r\n\r\n", which is the end of the body.
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    SendAll(socket_, std::string(size) + std::string(bytes) + "\r\n");
}

void Exchange::EndChunked() {
    SendAll(socket_, "0\r\n\r\n");
}

void Exchange::WriteRaw(std::string_view bytes) {
    SendAll(socket_, bytes);
}

bool Exchange::AcceptWebSocket(std::string const& protocol) {
    const std::string key = request_.Header("Sec-WebSocket-Key");
    // Nothing has been sent when this returns false, so the handler can still answer with a normal
    // response.
    if (Lower(request_.Header("Upgrade")) != "websocket" || key.empty()) {
        return false;
    }
    const std::string joined = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(joined.data(), joined.size(), digest, &size, EVP_sha1(), nullptr);
    unsigned char accept[64];
    // A SHA-1 digest is 20 bytes, which Base64 turns into 28 characters. The call also adds a
    // terminating zero, so the result can be read as a C string below.
    EVP_EncodeBlock(accept, digest, int(size));
    Headers headers = {{"Upgrade", "websocket"},
                       {"Connection", "Upgrade"},
                       {"Sec-WebSocket-Accept", reinterpret_cast<char*>(accept)}};
    if (!protocol.empty()) {
        headers.emplace_back("Sec-WebSocket-Protocol", protocol);
    }
    SendAll(socket_, Head(101, headers) + "\r\n");
    // The connection carries no more HTTP after the upgrade, so Serve must not read another
    // request from it. A handler that returns without a close frame simply drops the connection.
    close_ = true;
    return true;
}

// Makes sure that at least `bytes` are waiting, without taking them. There may be more, which
// belong to later frames.
bool Exchange::Fill(size_t bytes) {
    while (unread_.size() < bytes) {
        if (!ReadMore(socket_, unread_)) {
            return false;
        }
    }
    return true;
}

std::optional<WebSocketMessage> Exchange::ReadMessage() {
    WebSocketMessage message;
    for (;;) {
        if (!Fill(2)) {
            return std::nullopt;
        }
        const auto b0 = uint8_t(unread_[0]);
        const auto b1 = uint8_t(unread_[1]);
        uint64_t length = b1 & 0x7F;
        size_t at = 2;
        if (length == 126) {
            if (!Fill(4)) {
                return std::nullopt;
            }
            // A length of 126 means that the real one follows in two bytes, high byte first: 0x01
            // 0x00 is 256. The casts keep bytes above 127 from turning negative.
            length = (uint64_t(uint8_t(unread_[2])) << 8) | uint8_t(unread_[3]);
            at = 4;
        } else if (length == 127) {
            if (!Fill(10)) {
                return std::nullopt;
            }
            length = 0;
            for (size_t i = 2; i < 10; ++i) {
                length = (length << 8) | uint8_t(unread_[i]);
            }
            at = 10;
        }
        const bool masked = (b1 & 0x80) != 0;
        if (!masked) {
            // Serve catches this and ends the connection, so the client under test sees it break
            // off.
            throw std::runtime_error("the client sent an unmasked frame");
        }
        if (!Fill(at + 4 + length)) {
            return std::nullopt;
        }
        std::string payload = unread_.substr(at + 4, length);
        for (size_t i = 0; i < payload.size(); ++i) {
            // The four mask bytes start at `at` and repeat along the payload, so byte 5 uses the
            // second of them again.
            payload[i] = char(uint8_t(payload[i]) ^ uint8_t(unread_[at + i % 4]));
        }
        unread_.erase(0, at + 4 + length);
        const int opcode = b0 & 0x0F;
        // A continuation frame has opcode 0 and keeps the kind given by the first frame of the
        // message.
        if (opcode != 0) {
            message.opcode = opcode;
        }
        message.payload += payload;
        if (b0 & 0x80) {
            return message;
        }
    }
}

void Exchange::SendFrame(int opcode, std::string_view payload, bool fin) {
    std::string frame;
    // The top bit marks the last frame of a message. To send one in pieces, give the opcode with
    // the first and 0 with the rest, and leave `fin` true on the last.
    frame.push_back(char((fin ? 0x80 : 0) | opcode));
    if (payload.size() < 126) {
        frame.push_back(char(payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        frame.push_back(char(126));
        // A payload of 300 bytes is written as 126, 1, 44, since 1 * 256 + 44 = 300. The length
        // byte has no mask bit, as a server's frames go unmasked.
        frame.push_back(char(payload.size() >> 8));
        frame.push_back(char(payload.size() & 0xFF));
    } else {
        frame.push_back(char(127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame.push_back(char((uint64_t(payload.size()) >> shift) & 0xFF));
        }
    }
    frame += payload;
    SendAll(socket_, frame);
}

void Exchange::SendClose(int code, std::string_view reason) {
    // The code goes first in two bytes, high byte first, so 1000 becomes 0x03 0xE8. The connection
    // stays open until the handler returns.
    std::string payload = {char(code >> 8), char(code & 0xFF)};
    payload += reason;
    SendFrame(8, payload);
}

LocalServer::LocalServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers in parallel tests do not collide.
    // getsockname below finds out which it was.
    address.sin_port = 0;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
        listen(listener_, 64)) {
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the port and the listener are set. The socket is already listening, so a
    // client that connects before this thread runs waits in the queue.
    acceptor_ = std::thread([this] { Accept(); });
}

LocalServer::~LocalServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int socket : sockets_) {
            // Wakes threads blocked in a read or a send. The descriptors stay open, because those
            // threads still use them.
            shutdown(socket, SHUT_RDWR);
        }
    }
    shutdown(listener_, SHUT_RDWR);
    // The accepting thread is the one that adds to the lists, so once it has ended they can be
    // walked without the lock.
    acceptor_.join();
    for (auto& thread : threads_) {
        // Waits for running handlers too. A handler that waits on a flag must have it set before
        // the server is destroyed.
        thread.join();
    }
    for (int socket : sockets_) {
        close(socket);
    }
    close(listener_);
}

std::string LocalServer::Url(std::string_view path, std::string_view scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<Request> LocalServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalServer::Accept() {
    for (;;) {
        const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        // A connection accepted just as the server stops was not in the list the destructor went
        // through, so it is closed here and gets no thread.
        if (socket < 0 || stopping_) {
            if (socket >= 0) {
                close(socket);
            }
            return;
        }
        sockets_.push_back(socket);
        threads_.emplace_back([this, socket] { Serve(socket); });
    }
}

void LocalServer::Serve(int socket) {
    std::string buffer;
    for (;;) {
        auto request = ReadRequest(socket, buffer);
        if (!request) {
            break;
        }
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so a test that has its response will also find the
            // request in Requests().
            requests_.push_back(*request);
        }
        Exchange exchange(socket, std::move(*request), buffer);
        try {
            handler_(exchange);
        } catch (std::exception const&) {
            // A client that broke the protocol: the connection ends.
            break;
        }
        if (exchange.Closing()) {
            break;
        }
    }
    shutdown(socket, SHUT_RDWR);
    // Closed with the server, so that no later connection takes its number while the
    // destructor may still shut it down.
}

} // namespace test_net
