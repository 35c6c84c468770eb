#pragma once
// HTTP and HTTPS requests, made on a network thread of the platform's own (libcurl), with
// what they receive handed back on the UI thread that started them. Networking lives in a
// library of its own, loaded by the first request: a program that never goes online
// loads none of it.
//
// A request's handlers run on the starting thread's dispatcher, in order: `response` once
// the final response's head is in (after any redirects), `data` with the body in the
// order it came (several chunks at once when the UI thread is busy), `progress` as the
// body arrives, and `complete` last, exactly once, whatever happened. Nothing runs once
// the dispatcher is gone. Only http and https are spoken, redirects included.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

struct Header {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<Header> headers;
    // Sent as the body, unless `bodyFile` names a file to send instead.
    std::string body;
    std::optional<std::filesystem::path> bodyFile;
    // For the whole request; zero waits for ever.
    std::chrono::milliseconds timeout{0};
    bool followRedirects = true;
    // The body goes into this file (made or emptied) on the network thread instead of to
    // `data`; a request that fails removes what it wrote.
    std::optional<std::filesystem::path> saveTo;
};

struct HttpResponse {
    int status = 0;
    std::vector<Header> headers;
    // Where the response came from, after redirects.
    std::string url;
    // From Content-Length; -1 when the server does not say.
    int64_t contentLength = -1;
};

enum class HttpOutcome { Completed, Failed, TimedOut, Aborted };

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Completed;
    // Why it did not complete, in words; empty when it did.
    std::string message;
    // Body bytes received.
    int64_t received = 0;
};

struct HttpHandlers {
    std::function<void(HttpResponse const&)> response;
    std::function<void(std::string chunk)> data;
    // Body bytes received so far, and how many are expected (-1: unknown).
    std::function<void(int64_t received, int64_t expected)> progress;
    // Body bytes sent so far, and how many there are.
    std::function<void(int64_t sent, int64_t total)> sent;
    std::function<void(HttpResult const&)> complete;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts `request` from the calling thread, which must have a dispatcher; the number
    // names it to Abort. A request that cannot start completes as Failed all the same.
    virtual uint64_t Start(HttpRequest request, HttpHandlers handlers) = 0;
    // Ends the request; it completes as Aborted unless it had completed already.
    virtual void Abort(uint64_t request) = 0;
    // Forgets every cookie that responses have set.
    virtual void ClearCookies() = 0;
};

// The process's client, the networking library loaded on the first call. Fails with an
// hresult_error when that library cannot be loaded.
std::shared_ptr<HttpClient> SharedHttpClient();

} // namespace platform::net
