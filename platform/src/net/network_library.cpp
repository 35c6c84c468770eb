#include "network_library.h"

#include "platform/hresult.h"
#include "platform/log.h"

#include <dlfcn.h>
#include <filesystem>
#include <mutex>

namespace platform::net {

namespace detail {

namespace {

// The folder libplatform was loaded from: the networking library sits beside it.
std::filesystem::path OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void const*>(&LoadNetworkLibrary), &info) == 0 || !info.dli_fname) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

NetworkLibrary const* Open(std::string& why) {
    const auto file = OwnFolder() / kNetworkLibraryFile;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "it cannot be opened";
        return nullptr;
    }
    const auto entry = reinterpret_cast<NetworkLibraryEntry>(dlsym(library, kNetworkLibraryEntry));
    if (!entry) {
        why = file.string() + " has no " + kNetworkLibraryEntry;
        return nullptr;
    }
    log::Debug("net: " + file.string() + " loaded");
    return entry();
}

} // namespace

NetworkLibrary const& LoadNetworkLibrary() {
    static std::once_flag once;
    static NetworkLibrary const* library = nullptr;
    static std::string why;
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
    auto& ui = Dispatcher::RequireCurrent();
    return detail::LoadNetworkLibrary().connectWebSocket(url, protocols, headers,
                                                         std::move(handlers), ui.MakePoster());
}

} // namespace platform::net
