#pragma once
// The WebSocket client: libcurl connects (TCP, and TLS for wss) and hands over the
// socket; the upgrade handshake and the frames are ours. A connection runs on a thread of
// its own that waits on the socket and on a wake-up for what the UI thread queues; the
// handle's end ends the thread (its peer is told the client is going away).

#include "platform/dispatcher.h"
#include "platform/net/web_socket.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::net::detail {

std::shared_ptr<WebSocket> ConnectCurlWebSocket(std::string const& url,
                                                std::vector<std::string> const& protocols,
                                                std::vector<Header> const& headers,
                                                WebSocketHandlers handlers, Dispatcher::Poster ui);

} // namespace platform::net::detail
