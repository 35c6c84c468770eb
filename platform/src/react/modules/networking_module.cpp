/*
 * Carries out the script's HTTP requests and reports on them through device events. Send gives
 * each request an id, has Body build its content, records its state in requests_ and starts it on
 * the shared client. The client's handlers then lead to Received, Data, Progress and Complete,
 * which look the state up by id and ignore an id that is no longer there. Complete removes the
 * state and emits the closing event, which is also how a request that fails before it starts is
 * reported.
 */
#include "networking_module.h"

#include "platform/foundation/base64.h"
#include "platform/foundation/file_uri.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "void_method.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <unordered_map>

namespace platform::react::detail {

namespace {

// An absent member comes back as a null JSValue, so callers test the type of the result instead of
// checking for presence.
JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

// A local file a request body names (file:// only), read whole.
std::optional<std::string> ReadFileUri(std::string const& uri, std::string& error) {
    const auto path = foundation::FilePathOfUri(uri);
    if (!path) {
        error = "only file:// addresses can be sent as a body, not '" + uri + "'";
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path->string();
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A line break would end the header line early, and the rest of the text would be read as another
// header or as the body.
bool HeaderSafe(std::string const& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

// The body of multipart/form-data for `parts`, with its boundary.
std::optional<std::string> Multipart(JSValueArray const& parts, std::string const& boundary,
                                     std::string& error) {
    // With boundary B, one part with the header "a: b" and the string "hi" becomes "--B\r\na:
    // b\r\n\r\nhi\r\n--B--\r\n". The blank line separates headers from content, and the closing
    // boundary has two extra dashes. Any part that fails abandons the whole body.
    std::string body;
    for (auto const& part : parts) {
        body += "--" + boundary + "\r\n";
        for (auto const& [name, value] : Member(part, "headers").AsObject()) {
            const std::string text = value.AsString();
            if (!HeaderSafe(name) || !HeaderSafe(text)) {
                error = "a form part's header holds a line break";
                return std::nullopt;
            }
            body += name + ": " + text + "\r\n";
        }
        body += "\r\n";
        // A string takes precedence over a uri. A part with neither is still written, with empty
        // content.
        if (const auto string = Member(part, "string"); string.Type() == JSValueType::String) {
            body += string.AsString();
        } else if (const auto uri = Member(part, "uri"); uri.Type() == JSValueType::String) {
            const auto content = ReadFileUri(uri.AsString(), error);
            if (!content) {
                return std::nullopt;
            }
            body += *content;
        }
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

class Networking final : public Object {
public:
    // The delegates capture a plain `this`, so they must not outlive the object.
    // NativeModuleRegistry keeps the instance returned by the provider beside them.
    void Register(IReactModuleBuilder& builder) {
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        builder.AddMethod(u"sendRequest", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              Send(a.empty() ? JSValue() : a[0], std::move(done));
                          });
        AddVoidMethod(builder, u"abortRequest", [this](JSValueArray const& a) {
            if (!a.empty()) {
                Abort(a[0].AsInt64());
            }
        });
        builder.AddMethod(u"clearCookies", MethodReturnType::Callback,
                          [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
                              net::SharedHttpClient()->ClearCookies();
                              done({true});
                          });
        // Listener counts are not needed, as Emit sends each event regardless; the methods exist
        // for React Native's event emitter to call.
        AddVoidMethod(builder, u"addListener", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"removeListeners", [](JSValueArray const&) {});
    }

    // Entries are added to requests_ only once client_ is set, so it is not null inside this loop.
    ~Networking() override {
        for (auto const& [id, request] : requests_) {
            client_->Abort(request.clientId);
        }
    }

private:
    struct Request {
        uint64_t clientId = 0;
        std::string responseType;
        bool incremental = false;
        // Text not yet sent, or the whole body when it goes at the end.
        std::string body;
        int64_t received = 0;
        // Stays -1 until Received copies the response's content length.
        int64_t expected = -1;
    };

    // Needs the context stored by the initializer. The lambda borrows `payload` by reference, so
    // it relies on EmitJSEvent calling it before returning.
    void Emit(char16_t const* name, JSValueArray payload) {
        context_.EmitJSEvent(u"RCTDeviceEventEmitter", name, [&payload](IJSValueWriter& writer) {
            JSValue(payload).WriteTo(writer);
        });
    }

    void Send(JSValue const& query, MethodResultCallback created) {
        const int64_t id = ++lastId_;
        // The script gets its id before anything can be emitted for it, since even a body that
        // cannot be made is reported by an event carrying that id.
        created({id});
        net::HttpRequest request;
        request.method = Member(query, "method").AsString();
        request.url = Member(query, "url").AsString();
        request.timeout =
            std::chrono::milliseconds(std::max<int64_t>(0, Member(query, "timeout").AsInt64()));
        for (auto const& [name, value] : Member(query, "headers").AsObject()) {
            request.headers.push_back({name, value.AsString()});
        }
        std::string error;
        // Runs after the headers are copied because Body also checks them and may replace
        // Content-Type. On failure nothing is in requests_ yet, so the closing event is all that
        // is needed; its `false` says the request did not time out.
        if (!Body(Member(query, "data"), request, error)) {
            Emit(u"didCompleteNetworkResponse", {id, error, false});
            return;
        }
        Request state;
        state.responseType = Member(query, "responseType").AsString();
        state.incremental = Member(query, "incrementalUpdates").AsBoolean();
        // Fetched at the first request and then kept. If that fails, client_ stays null and the
        // next Send tries again.
        if (!client_) {
            try {
                client_ = net::SharedHttpClient();
            } catch (hresult_error const& e) {
                Emit(u"didCompleteNetworkResponse", {id, to_string(e.message()), false});
                return;
            }
        }
        // The handlers hold a weak reference, so a request in flight does not keep the module
        // alive.
        const auto weak = get_weak<Networking>();
        net::HttpHandlers handlers;
        handlers.response = [weak, id](net::HttpResponse const& response) {
            if (auto self = weak.lock()) {
                self->Received(id, response);
            }
        };
        handlers.data = [weak, id](std::string chunk) {
            if (auto self = weak.lock()) {
                self->Data(id, std::move(chunk));
            }
        };
        handlers.progress = [weak, id](int64_t received, int64_t expected) {
            if (auto self = weak.lock()) {
                self->Progress(id, received, expected);
            }
        };
        handlers.sent = [weak, id](int64_t sent, int64_t total) {
            if (auto self = weak.lock()) {
                self->Emit(u"didSendNetworkData", {id, sent, total});
            }
        };
        handlers.complete = [weak, id](net::HttpResult const& result) {
            if (auto self = weak.lock()) {
                self->Complete(id, result);
            }
        };
        // Registered first: the client may complete a request that cannot start at once.
        auto& entry = requests_[id] = std::move(state);
        entry.clientId = client_->Start(std::move(request), std::move(handlers));
    }

    // The request's body from the script's data; false (with `error`) when it cannot be
    // made.
    static bool Body(JSValue const& data, net::HttpRequest& request, std::string& error) {
        // The forms are tried in the order string, base64, uri, formData, and the first of the
        // right type is used. When none is given the body is left unset, which is not an error.
        if (const auto text = Member(data, "string"); text.Type() == JSValueType::String) {
            request.body = text.AsString();
        } else if (const auto base64 = Member(data, "base64");
                   base64.Type() == JSValueType::String) {
            auto bytes = Base64Decode(base64.AsString());
            if (!bytes) {
                error = "the request's body is not valid base64";
                return false;
            }
            request.body = std::move(*bytes);
        } else if (const auto uri = Member(data, "uri"); uri.Type() == JSValueType::String) {
            auto content = ReadFileUri(uri.AsString(), error);
            if (!content) {
                return false;
            }
            request.body = std::move(*content);
        } else if (const auto parts = Member(data, "formData");
                   parts.Type() == JSValueType::Array) {
            // Two random numbers make it very unlikely that the boundary occurs inside a part,
            // where it would end that part early.
            std::random_device random;
            const std::string boundary =
                "----QuilletFormBoundary" + std::to_string(random()) + std::to_string(random());
            auto body = Multipart(parts.AsArray(), boundary, error);
            if (!body) {
                return false;
            }
            request.body = std::move(*body);
            // A Content-Type from the script cannot name the boundary just made, so it is removed
            // in whatever case it is spelled before the right one is added.
            std::erase_if(request.headers, [](net::Header const& h) {
                std::string lower = h.name;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
                return lower == "content-type";
            });
            request.headers.push_back(
                {"Content-Type", "multipart/form-data; boundary=" + boundary});
        } else if (Member(data, "blob").Type() != JSValueType::Null) {
            error = "blob bodies are not supported: this platform has no BlobModule";
            return false;
        }
        // Checks the final list, including a Content-Type added above. A colon in a name would
        // move the split between name and value: "a:b" with value "c" would be read as "a" with
        // value "b:c".
        for (auto const& header : request.headers) {
            if (!HeaderSafe(header.name) || !HeaderSafe(header.value) ||
                header.name.find(':') != std::string::npos) {
                error = "the header '" + header.name + "' cannot be sent";
                return false;
            }
        }
        return true;
    }

    void Received(int64_t id, net::HttpResponse const& response) {
        const auto found = requests_.find(id);
        if (found == requests_.end()) {
            return;
        }
        found->second.expected = response.contentLength;
        JSValueObject headers;
        for (auto const& header : response.headers) {
            // Headers repeated under one name are joined: "x" followed by "y" gives "x, y". The
            // first time, the new entry is not yet a string and simply takes the value.
            auto& value = headers[header.name];
            value = value.Type() == JSValueType::String ? value.AsString() + ", " + header.value
                                                        : JSValue(header.value);
        }
        Emit(u"didReceiveNetworkResponse", {id, response.status, std::move(headers), response.url});
    }

    void Data(int64_t id, std::string chunk) {
        const auto found = requests_.find(id);
        if (found == requests_.end()) {
            return;
        }
        auto& request = found->second;
        request.received += int64_t(chunk.size());
        request.body += chunk;
        if (request.incremental && request.responseType == "text") {
            // A chunk may end in the middle of a UTF-8 character. If "a" arrives with the first
            // byte of a two-byte character, "a" is sent and the other byte waits in `body` for the
            // next chunk. `received` counts both bytes already. Other kinds of request gather the
            // whole body until Complete.
            const size_t whole = whole_utf8_length(request.body);
            if (whole > 0) {
                std::string text = request.body.substr(0, whole);
                request.body.erase(0, whole);
                Emit(u"didReceiveNetworkIncrementalData",
                     {id, std::move(text), request.received, request.expected});
            }
        }
    }

    void Progress(int64_t id, int64_t received, int64_t expected) {
        const auto found = requests_.find(id);
        if (found == requests_.end()) {
            return;
        }
        // Incremental text already carries its byte counts in the data events from Data, so
        // separate progress is sent only for other response types.
        if (found->second.incremental && found->second.responseType != "text") {
            Emit(u"didReceiveNetworkDataProgress", {id, received, expected});
        }
    }

    void Complete(int64_t id, net::HttpResult const& result) {
        const auto found = requests_.find(id);
        if (found == requests_.end()) {
            return;
        }
        // The state is taken out before any event is emitted, so a later handler or Abort for this
        // id finds nothing.
        Request request = std::move(found->second);
        requests_.erase(found);
        // Remaining data goes out before the closing event, and only for a completed request;
        // otherwise what was gathered is dropped. A request that is not incremental gets its data
        // event even when the body is empty.
        if (result.outcome == net::HttpOutcome::Completed) {
            if (request.responseType == "base64") {
                Emit(u"didReceiveNetworkData", {id, Base64Encode(request.body)});
            } else if (!request.incremental) {
                Emit(u"didReceiveNetworkData", {id, std::move(request.body)});
            } else if (!request.body.empty()) {
                // What is left was no whole character: it goes as it is.
                Emit(u"didReceiveNetworkIncrementalData",
                     {id, std::move(request.body), result.received, request.expected});
            }
        }
        if (result.outcome != net::HttpOutcome::Completed) {
            log::Debug("react: a request of the script ended: " + result.message);
        }
        Emit(u"didCompleteNetworkResponse",
             {id, result.message, result.outcome == net::HttpOutcome::TimedOut});
    }

    // Only asks the client to stop; the entry stays until Complete removes it. An unknown or
    // finished id is ignored.
    void Abort(int64_t id) {
        const auto found = requests_.find(id);
        if (found != requests_.end() && client_) {
            client_->Abort(found->second.clientId);
        }
    }

    ReactContext context_;
    std::shared_ptr<net::HttpClient> client_;
    int64_t lastId_ = 0;
    // Keyed by the id the script knows, not by the client's own number, which is kept in clientId
    // for aborting.
    std::unordered_map<int64_t, Request> requests_;
};

} // namespace

ReactModuleProvider NetworkingModule() {
    return [](IReactModuleBuilder& builder) {
        auto module = std::make_shared<Networking>();
        module->Register(builder);
        return module;
    };
}

} // namespace platform::react::detail
