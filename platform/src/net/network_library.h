#pragma once
// What the networking library (libplatform_net.so, beside libplatform) gives the
// platform: its one exported function returns this table. The library is opened on the
// first request and stays loaded for the life of the process.

#include "platform/dispatcher.h"
#include "platform/net/http_client.h"
#include "platform/net/web_socket.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::net::detail {

struct NetworkLibrary {
    std::shared_ptr<HttpClient> (*makeHttpClient)();
    // The handlers run through `ui`.
    std::shared_ptr<WebSocket> (*connectWebSocket)(std::string const& url,
                                                   std::vector<std::string> const& protocols,
                                                   std::vector<Header> const& headers,
                                                   WebSocketHandlers handlers,
                                                   Dispatcher::Poster ui);
};

// The library's file name, and the name of the function it exports.
inline constexpr char const* kNetworkLibraryFile = "libplatform_net.so";
inline constexpr char const* kNetworkLibraryEntry = "QuilletNetworkLibrary";
using NetworkLibraryEntry = NetworkLibrary const* (*)();

// The table, the library loaded on the first call. Fails with an hresult_error that says
// why when it cannot be loaded.
NetworkLibrary const& LoadNetworkLibrary();

} // namespace platform::net::detail
