#pragma once
// An HTTP/1.1 and WebSocket server on 127.0.0.1 for tests: it listens on a port of its
// own choosing, serves each connection on a thread of its own (keep-alive included), and
// hands every request to the test's handler, which answers it as it likes: whole, in
// chunks, slowly, broken off, or by upgrading to a WebSocket. It never reaches beyond the
// loopback address.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string target;
    Headers headers;
    std::string body;
    // The value of the header `name` (any case), or empty.
    std::string Header(std::string_view name) const;
};

struct WebSocketMessage {
    // 1 text, 2 binary, 8 close, 9 ping, 10 pong.
    int opcode = 0;
    std::string payload;
};

// One request on its connection, for the handler to answer.
class Exchange {
public:
    // `unread` holds what the client has sent past the request.
    Exchange(int socket, Request request, std::string& unread)
        : socket_(socket), request_(std::move(request)), unread_(unread) {}

    Request const& request() const { return request_; }

    // A whole response, with its length.
    void Respond(int status, Headers const& headers, std::string_view body);
    // A response whose body follows in chunks.
    void BeginChunked(int status, Headers const& headers);
    void Chunk(std::string_view bytes);
    void EndChunked();
    // Bytes as they are, whatever they make of the protocol.
    void WriteRaw(std::string_view bytes);
    // Ends the connection after this exchange.
    void CloseAfter() { close_ = true; }
    bool Closing() const { return close_; }

    // The upgrade's answer; false when the request is no WebSocket handshake.
    bool AcceptWebSocket(std::string const& protocol = {});
    // The client's next message (its frames joined), or nothing once the connection ends.
    std::optional<WebSocketMessage> ReadMessage();
    void SendFrame(int opcode, std::string_view payload, bool fin = true);
    void SendClose(int code, std::string_view reason);

private:
    bool Fill(size_t bytes);

    int socket_;
    Request request_;
    bool close_ = false;
    std::string& unread_;
};

class LocalServer {
public:
    using Handler = std::function<void(Exchange&)>;

    explicit LocalServer(Handler handler);
    ~LocalServer();
    LocalServer(LocalServer const&) = delete;
    LocalServer& operator=(LocalServer const&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" + path (or another scheme, such as "ws").
    std::string Url(std::string_view path, std::string_view scheme = "http") const;
    // Every request served so far, in order.
    std::vector<Request> Requests() const;

private:
    void Accept();
    void Serve(int socket);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    bool stopping_ = false;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<int> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

} // namespace test_net
