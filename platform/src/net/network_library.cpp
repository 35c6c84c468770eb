/*
 * Forwards HTTP and WebSocket requests through a table of function pointers, fetched from a
 * separately loaded library by the first call that needs it. Both public functions go through
 * LoadNetworkLibrary, so either may throw its error.
 */
#include "network_library.h"

#include "library_beside.h"
#include "platform/hresult.h"

#include <mutex>

namespace platform::net {

namespace detail {

namespace {

NetworkLibrary const* Open(std::string& why) {
    const auto entry = reinterpret_cast<NetworkLibraryEntry>(
        platform::detail::OpenEntryBesidePlatform(kNetworkLibraryFile, kNetworkLibraryEntry, why));
    return entry ? entry() : nullptr;
}

} // namespace

NetworkLibrary const& LoadNetworkLibrary() {
    static std::once_flag once;
    static NetworkLibrary const* library = nullptr;
    static std::string why;
    // Open reports failure by returning null, so call_once counts the attempt as done: it is not
    // repeated, and each later call throws with the same `why`.
    std::call_once(once, [] { library = Open(why); });
    if (!library) {
        throw hresult_error(hr::mod_not_found,
                            to_hstring("The networking library cannot be loaded: " + why));
    }
    return *library;
}

} // namespace detail

std::shared_ptr<HttpClient> SharedHttpClient() {
    static std::mutex mutex;
    static std::shared_ptr<HttpClient> client;
    // Held while the client is made, so two first callers cannot make one each. If loading throws,
    // `client` stays null.
    std::lock_guard lock(mutex);
    if (!client) {
        client = detail::LoadNetworkLibrary().makeHttpClient();
    }
    return client;
}

std::shared_ptr<WebSocket> ConnectWebSocket(std::string const& url,
                                            std::vector<std::string> const& protocols,
                                            std::vector<Header> const& headers,
                                            WebSocketHandlers handlers) {
    // Looked up before the library is loaded, on the calling thread.
    auto& ui = Dispatcher::RequireCurrent();
    return detail::LoadNetworkLibrary().connectWebSocket(url, protocols, headers,
                                                         std::move(handlers), ui.MakePoster());
}

} // namespace platform::net
