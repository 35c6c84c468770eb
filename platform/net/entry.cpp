// The networking library's one export: the table the platform loads it for.

#include "curl_http_client.h"
#include "net/network_library.h"
#include "web_socket_client.h"

namespace {

const platform::net::detail::NetworkLibrary library{
    &platform::net::detail::MakeCurlHttpClient,
    &platform::net::detail::ConnectCurlWebSocket,
};

} // namespace

extern "C" [[gnu::visibility("default")]] platform::net::detail::NetworkLibrary const*
QuilletNetworkLibrary() {
    return &library;
}
