#pragma once
// WebSocket connections (ws and wss), from the networking library that HTTP requests
// load: the connection, and TLS for wss, through libcurl; the handshake and the frames
// (RFC 6455) our own. Each connection has a thread of its own; its handlers run on the UI
// thread that opened it, in order: `opened` once, then `message` for each message, and at
// last exactly one of `closed` (the closing handshake, or the peer gone) and `failed`.
// Nothing runs once the dispatcher is gone.

#include "platform/net/http_client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

struct WebSocketHandlers {
    // The subprotocol the server chose (empty for none).
    std::function<void(std::string const& protocol)> opened;
    std::function<void(std::string data, bool binary)> message;
    // The peer's close code (1005 when it gave none, 1006 when the connection was lost)
    // and reason.
    std::function<void(int code, std::string const& reason)> closed;
    // It could not connect, or the peer broke the protocol.
    std::function<void(std::string const& message)> failed;
};

class WebSocket {
public:
    virtual ~WebSocket() = default;
    // Queued and sent in order; nothing is sent once closing has begun.
    virtual void Send(std::string data, bool binary) = 0;
    virtual void Ping() = 0;
    // Begins the closing handshake; `closed` follows.
    virtual void Close(int code, std::string const& reason) = 0;
};

// Opens a connection to `url` (ws:// or wss://) from the calling thread, which must have a
// dispatcher, asking for `protocols`, with `headers` added to the handshake. An address
// that is not one fails through `failed`. Fails with an hresult_error when the networking
// library cannot be loaded.
std::shared_ptr<WebSocket> ConnectWebSocket(std::string const& url,
                                            std::vector<std::string> const& protocols,
                                            std::vector<Header> const& headers,
                                            WebSocketHandlers handlers);

} // namespace platform::net
