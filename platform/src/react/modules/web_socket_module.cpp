#include "web_socket_module.h"

#include "platform/foundation/base64.h"
#include "platform/net/web_socket.h"
#include "void_method.h"

#include <unordered_map>

namespace platform::react::detail {

namespace {

class WebSockets final : public Object {
public:
    void Register(IReactModuleBuilder& builder) {
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        AddVoidMethod(builder, u"connect", [this](JSValueArray const& a) {
            if (a.size() >= 4) {
                Connect(a[0].AsString(), a[1], a[2], a[3].AsInt64());
            }
        });
        AddVoidMethod(builder, u"send", [this](JSValueArray const& a) {
            if (a.size() >= 2) {
                Send(a[1].AsInt64(), a[0].AsString(), false);
            }
        });
        AddVoidMethod(builder, u"sendBinary", [this](JSValueArray const& a) {
            if (a.size() < 2) {
                return;
            }
            if (auto bytes = Base64Decode(a[0].AsString())) {
                Send(a[1].AsInt64(), std::move(*bytes), true);
            } else {
                Failed(a[1].AsInt64(), "the binary message is not valid base64");
            }
        });
        AddVoidMethod(builder, u"ping", [this](JSValueArray const& a) {
            if (const auto socket = Find(a.empty() ? 0 : a[0].AsInt64())) {
                socket->Ping();
            }
        });
        AddVoidMethod(builder, u"close", [this](JSValueArray const& a) {
            if (a.size() >= 3) {
                if (const auto socket = Find(a[2].AsInt64())) {
                    socket->Close(int(a[0].AsInt64()), a[1].AsString());
                }
            }
        });
        AddVoidMethod(builder, u"addListener", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"removeListeners", [](JSValueArray const&) {});
    }

private:
    void Emit(char16_t const* name, JSValueObject payload) {
        context_.EmitJSEvent(u"RCTDeviceEventEmitter", name, [&payload](IJSValueWriter& writer) {
            JSValue(payload).WriteTo(writer);
        });
    }

    std::shared_ptr<net::WebSocket> Find(int64_t id) const {
        const auto found = sockets_.find(id);
        return found == sockets_.end() ? nullptr : found->second;
    }

    void Failed(int64_t id, std::string const& message) {
        sockets_.erase(id);
        Emit(u"websocketFailed", {{"id", id}, {"message", message}});
    }

    void Connect(std::string const& url, JSValue const& protocols, JSValue const& options,
                 int64_t id) {
        std::vector<std::string> asked;
        for (auto const& protocol : protocols.AsArray()) {
            asked.push_back(protocol.AsString());
        }
        std::vector<net::Header> headers;
        const auto& members = options.AsObject();
        if (const auto found = members.find("headers"); found != members.end()) {
            for (auto const& [name, value] : found->second.AsObject()) {
                headers.push_back({name, value.AsString()});
            }
        }
        const auto weak = get_weak<WebSockets>();
        net::WebSocketHandlers handlers;
        handlers.opened = [weak, id](std::string const& protocol) {
            if (auto self = weak.lock()) {
                self->Emit(u"websocketOpen", {{"id", id}, {"protocol", protocol}});
            }
        };
        handlers.message = [weak, id](std::string data, bool binary) {
            if (auto self = weak.lock()) {
                self->Emit(u"websocketMessage",
                           {{"id", id},
                            {"type", binary ? "binary" : "text"},
                            {"data", binary ? Base64Encode(data) : std::move(data)}});
            }
        };
        handlers.closed = [weak, id](int code, std::string const& reason) {
            if (auto self = weak.lock()) {
                self->sockets_.erase(id);
                self->Emit(u"websocketClosed", {{"id", id}, {"code", code}, {"reason", reason}});
            }
        };
        handlers.failed = [weak, id](std::string const& message) {
            if (auto self = weak.lock()) {
                self->Failed(id, message);
            }
        };
        try {
            sockets_[id] = net::ConnectWebSocket(url, asked, headers, std::move(handlers));
        } catch (hresult_error const& e) {
            Failed(id, to_string(e.message()));
        }
    }

    void Send(int64_t id, std::string data, bool binary) {
        if (const auto socket = Find(id)) {
            socket->Send(std::move(data), binary);
        }
    }

    ReactContext context_;
    std::unordered_map<int64_t, std::shared_ptr<net::WebSocket>> sockets_;
};

} // namespace

ReactModuleProvider WebSocketModule() {
    return [](IReactModuleBuilder& builder) {
        auto module = std::make_shared<WebSockets>();
        module->Register(builder);
        return module;
    };
}

} // namespace platform::react::detail
