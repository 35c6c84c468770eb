/*
 * Runs each WebSocket connection on a thread of its own: libcurl makes the TCP or TLS connection,
 * and the code here performs the HTTP upgrade and exchanges the frames. That thread passes through
 * Open, CheckAnswer and Converse in turn and ends with the connection. The UI thread puts frames
 * into an outbox under a mutex and signals an eventfd, which interrupts the network thread's poll;
 * results travel back as calls posted to the UI thread. Destroying the handle sets an atomic stop
 * flag, wakes the thread and waits for it to finish.
 */
#include "web_socket_client.h"

#include "curl_setup.h"
#include "web_socket_frames.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <mutex>
#include <poll.h>
#include <random>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform::net::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Handed to libcurl, which counts name lookup, TCP connection and TLS handshake against it; the
// WebSocket upgrade that follows has its own limit.
constexpr auto kConnectTimeout = std::chrono::seconds(30);
// How long the handshake's answer and the peer's close may take.
constexpr auto kAnswerTimeout = std::chrono::seconds(30);
// Counted from the moment our Close frame has been sent. Frames that arrive meanwhile do not
// extend it.
constexpr auto kCloseTimeout = std::chrono::seconds(5);
// 64 MiB. The frame reader is given this limit, and Converse applies it again to the sum of a
// message's fragments, since many small frames can add up to a large message.
constexpr uint64_t kLargestMessage = 64u << 20;
constexpr size_t kLargestHandshake = 64u << 10;

// For scheme and header comparisons, where case carries no meaning.
std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may become.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// What the UI thread sees of a connection: its handlers, which only it calls, and whether
// the handle is gone.
struct Events {
    // Shared between the socket and every posted call, so the handlers stay alive for a call that
    // is still queued, or running, when the socket is destroyed.
    WebSocketHandlers handlers;
    // A plain bool without a lock: it is read in calls that run on the UI thread, so the handle
    // has to be destroyed there as well.
    bool gone = false;
};

// The parts of a ws:// or wss:// address libcurl and the handshake need.
struct Address {
    std::string connectUrl; // http:// or https://, for libcurl to connect to
    std::string host;       // for the Host header, with the port when the address gives one
    std::string target;     // path and query
};

// Splits the address with libcurl's URL parser, then swaps the scheme so that libcurl can connect
// to it. A wss address with port 8443, path /chat and query room=1 gives a host ending in ":8443",
// the target "/chat?room=1" and an https connectUrl. On failure the result is empty and `error`
// holds the message for the UI.
std::optional<Address> ParseAddress(std::string const& url, std::string& error) {
    CURLU* parsed = curl_url();
    const auto free = [&] { curl_url_cleanup(parsed); };
    // The flag lets the parser accept schemes that libcurl itself cannot transfer; ws and wss may
    // be among them, and the check on the scheme comes below.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        free();
        error = "'" + url + "' is not a WebSocket address";
        return std::nullopt;
    }
    // Copies the part into a std::string because libcurl allocates the value and it must go back
    // through curl_free. A part the address lacks comes out as nothing, which keeps "no port"
    // apart from an empty one.
    auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* value = nullptr;
        if (curl_url_get(parsed, which, &value, 0) != CURLUE_OK || !value) {
            return std::nullopt;
        }
        std::string text = value;
        curl_free(value);
        return text;
    };
    const std::string scheme = Lower(part(CURLUPART_SCHEME).value_or(""));
    if (scheme != "ws" && scheme != "wss") {
        free();
        error = "'" + url + "' is not a WebSocket address (ws:// or wss://)";
        return std::nullopt;
    }
    Address address;
    address.host = part(CURLUPART_HOST).value_or("");
    // Without a default-port flag libcurl reports only a port the address spells out, so the Host
    // header leaves out 80 and 443 unless they were written.
    if (const auto port = part(CURLUPART_PORT)) {
        address.host += ":" + *port;
    }
    address.target = part(CURLUPART_PATH).value_or("/");
    if (const auto query = part(CURLUPART_QUERY)) {
        address.target += "?" + *query;
    }
    // Has to come before the whole URL is read back, which is then put together with the new
    // scheme. The default ports still fit: 80 for ws and http, 443 for wss and https.
    curl_url_set(parsed, CURLUPART_SCHEME, scheme == "wss" ? "https" : "http", 0);
    address.connectUrl = part(CURLUPART_URL).value_or("");
    free();
    return address;
}

// The object outlives its thread, which the constructor starts and the destructor joins. Until
// that join, easy_, socket_ and random_ belong to the network thread alone; the outbox and
// closeQueued_ are shared under mutex_, and stop_ is atomic.
class CurlWebSocket final : public WebSocket {
public:
    CurlWebSocket(std::string url, std::vector<std::string> protocols, std::vector<Header> headers,
                  WebSocketHandlers handlers, Dispatcher::Poster ui)
        : url_(std::move(url)), protocols_(std::move(protocols)), headers_(std::move(headers)),
          events_(std::make_shared<Events>(Events{std::move(handlers)})), ui_(std::move(ui)),
          wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), random_(std::random_device{}()) {
        // Started in the body, once every member is initialised, because Run uses them straight
        // away.
        thread_ = std::thread([this] { Run(); });
    }

    // The order matters. `gone` silences calls already queued for the UI thread; stop_ is set
    // before the wake-up so that the woken thread sees it; and the join comes before the curl
    // handle and the eventfd are released, as the thread uses both until it ends.
    ~CurlWebSocket() override {
        events_->gone = true;
        stop_ = true;
        Wake();
        thread_.join();
        // Still null when the address could not be parsed, as Open gives up before making the
        // handle.
        if (easy_) {
            curl_easy_cleanup(easy_);
        }
        close(wake_);
    }

    void Send(std::string data, bool binary) override {
        Queue(binary ? Opcode::Binary : Opcode::Text, std::move(data));
    }

    void Ping() override { Queue(Opcode::Ping, {}); }

    // The payload starts with the status code, high byte first: 1000 becomes 0x03 0xE8. Those two
    // bytes leave 123 of the 125 for the reason, and a longer one is cut there.
    void Close(int code, std::string const& reason) override {
        std::string payload;
        payload.push_back(char((code >> 8) & 0xFF));
        payload.push_back(char(code & 0xFF));
        // A close frame's payload is at most 125 bytes.
        payload += reason.substr(0, 123);
        Queue(Opcode::Close, std::move(payload));
    }

private:
    // May be called before the connection is open: frames wait in the outbox until Converse first
    // empties it. Once a Close is queued, whatever follows is dropped, a second Close included,
    // because no data may follow a Close frame.
    void Queue(Opcode opcode, std::string payload) {
        {
            std::lock_guard lock(mutex_);
            if (closeQueued_) {
                return;
            }
            closeQueued_ = opcode == Opcode::Close;
            outbox_.push_back({true, opcode, std::move(payload)});
        }
        Wake();
    }

    // Adds one to the eventfd's counter, which makes it readable and ends a poll in Wait. Several
    // wake-ups before the next read merge into one.
    void Wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    }

    // Posts `call` for the UI thread, which runs it unless the handle has gone meanwhile.
    template <typename Call>
    void Tell(Call call) {
        // The call holds the shared Events and not `this`, so it can run after the socket has been
        // destroyed and then finds `gone` set.
        ui_.Post([events = events_, call = std::move(call)]() mutable {
            if (!events->gone) {
                call(events->handlers);
            }
        });
    }

    void Fail(std::string message) {
        Tell([message = std::move(message)](WebSocketHandlers& h) {
            if (h.failed) {
                h.failed(message);
            }
        });
    }

    void Closed(int code, std::string reason) {
        Tell([code, reason = std::move(reason)](WebSocketHandlers& h) {
            if (h.closed) {
                h.closed(code, reason);
            }
        });
    }

    // libcurl calls this while curl_easy_perform runs, and a non-zero result aborts the transfer.
    // Without it the destructor's join could last as long as the connect timeout.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlWebSocket*>(self)->stop_ ? 1 : 0;
    }

    // Waits until the socket can be read (or written, with `out`), the wake-up is
    // signalled, or `until`; false on the deadline or once the handle has gone.
    bool Wait(bool out, Clock::time_point until) {
        pollfd fds[2] = {{socket_, short(POLLIN | (out ? POLLOUT : 0)), 0}, {wake_, POLLIN, 0}};
        for (;;) {
            if (stop_) {
                return false;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            // At most one second at a time, after which the stop flag and the deadline are looked
            // at again. This also keeps the value within an int when `until` is the far-off
            // time_point::max().
            const int ready = poll(fds, 2, int(std::min<int64_t>(left.count(), 1000)));
            if (fds[1].revents & POLLIN) {
                uint64_t count = 0;
                // Reading resets the counter to zero; otherwise the eventfd would stay readable
                // and every later poll would return at once.
                [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
                return !stop_;
            }
            if (ready > 0) {
                return true;
            }
        }
    }

    // Sends all of `bytes`; false when the connection fails or the handle goes.
    bool SendAll(std::string_view bytes, std::string& error) {
        const auto deadline = Clock::now() + kAnswerTimeout;
        // curl_easy_send may take only part of the data, so the sent prefix is cut off and the
        // rest is tried again. The one deadline covers the whole of `bytes`, however many rounds
        // it takes.
        while (!bytes.empty()) {
            size_t sent = 0;
            const CURLcode code = curl_easy_send(easy_, bytes.data(), bytes.size(), &sent);
            if (code == CURLE_AGAIN) {
                if (!Wait(true, deadline)) {
                    error = stop_ ? "the connection was given up" : "the peer takes nothing";
                    return false;
                }
                continue;
            }
            if (code != CURLE_OK) {
                error = curl_easy_strerror(code);
                return false;
            }
            bytes.remove_prefix(sent);
        }
        return true;
    }

    // Nothing means no data for now, so the caller may wait; Ended means the peer closed the
    // connection, and Failed that `error` holds the reason.
    enum class Read { Some, Nothing, Ended, Failed };

    // What the socket has now, appended to `into`.
    Read ReadSome(std::string& into, std::string& error) {
        char buffer[16384];
        bool any = false;
        // Reads until libcurl reports CURLE_AGAIN and does not stop after one buffer: with TLS,
        // decrypted bytes can remain inside the library, where a poll on the socket would not show
        // them.
        for (;;) {
            size_t got = 0;
            const CURLcode code = curl_easy_recv(easy_, buffer, sizeof buffer, &got);
            if (code == CURLE_AGAIN) {
                return any ? Read::Some : Read::Nothing;
            }
            if (code != CURLE_OK) {
                error = curl_easy_strerror(code);
                return Read::Failed;
            }
            if (got == 0) {
                // When data came before the end, that data is reported first; the next call then
                // finds the end again and returns Ended.
                return any ? Read::Some : Read::Ended;
            }
            into.append(buffer, got);
            any = true;
        }
    }

    // The handshake's Sec-WebSocket-Key: 16 random bytes, which are 24 characters in Base64.
    // CheckAnswer needs the same text again to verify the server's reply.
    std::string Key() {
        std::string bytes(16, '\0');
        for (auto& byte : bytes) {
            byte = char(random_() & 0xFF);
        }
        return Base64(bytes);
    }

    // Connects and upgrades; the server's chosen protocol, or nothing (having told the UI
    // thread why) when it did not work.
    std::optional<std::string> Open(std::string& leftover) {
        std::string error;
        const auto address = ParseAddress(url_, error);
        if (!address) {
            Fail(error);
            return std::nullopt;
        }
        easy_ = curl_easy_init();
        char curlError[CURL_ERROR_SIZE] = {};
        SetCommonOptions(easy_, curlError);
        curl_easy_setopt(easy_, CURLOPT_URL, address->connectUrl.c_str());
        // Makes curl_easy_perform stop once the connection, including TLS, is up. The request is
        // then written and the answer read by hand with curl_easy_send and curl_easy_recv.
        curl_easy_setopt(easy_, CURLOPT_CONNECT_ONLY, 1L);
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                         long(std::chrono::milliseconds(kConnectTimeout).count()));
        // Progress reports are off by default, and without them OnProgress would not be called.
        curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
        const CURLcode connected = curl_easy_perform(easy_);
        // Checked before the result: an abort through OnProgress also comes back as an error, but
        // there is nobody left to tell.
        if (stop_) {
            return std::nullopt;
        }
        if (connected != CURLE_OK) {
            Fail(curlError[0] ? curlError : curl_easy_strerror(connected));
            return std::nullopt;
        }
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(easy_, CURLINFO_ACTIVESOCKET, &socket);
        socket_ = int(socket);

        const std::string key = Key();
        std::string request = "GET " + address->target + " HTTP/1.1\r\nHost: " + address->host +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: " +
                              key + "\r\nSec-WebSocket-Version: 13\r\n";
        if (!protocols_.empty()) {
            request += "Sec-WebSocket-Protocol: ";
            for (size_t i = 0; i < protocols_.size(); ++i) {
                request += (i ? ", " : "") + protocols_[i];
            }
            request += "\r\n";
        }
        for (auto const& header : headers_) {
            // A header's text cannot end the request early or add one of its own.
            if (header.name.find_first_of("\r\n:") != std::string::npos ||
                header.value.find_first_of("\r\n") != std::string::npos) {
                Fail("the header '" + header.name + "' is not one that can be sent");
                return std::nullopt;
            }
            request += header.name + ": " + header.value + "\r\n";
        }
        request += "\r\n";
        if (!SendAll(request, error)) {
            if (!stop_) {
                Fail("the WebSocket handshake could not be sent: " + error);
            }
            return std::nullopt;
        }

        std::string answer;
        const auto deadline = Clock::now() + kAnswerTimeout;
        size_t end = std::string::npos;
        // The blank line ends the headers. The answer may come in pieces, so the search is
        // repeated after each read, and the deadline covers all of them together.
        while ((end = answer.find("\r\n\r\n")) == std::string::npos) {
            if (answer.size() > kLargestHandshake) {
                Fail("the server's answer to the WebSocket handshake is too long");
                return std::nullopt;
            }
            const Read read = ReadSome(answer, error);
            if (read == Read::Failed || read == Read::Ended) {
                Fail("the server closed the connection during the WebSocket handshake" +
                     (error.empty() ? std::string() : ": " + error));
                return std::nullopt;
            }
            if (read == Read::Nothing && !Wait(false, deadline)) {
                if (!stop_) {
                    Fail("the server did not answer the WebSocket handshake in time");
                }
                return std::nullopt;
            }
        }
        // The server may send frames right behind its answer, and the same read can pick them up.
        // They go on to Converse, as the socket will not deliver them a second time.
        leftover = answer.substr(end + 4);
        answer.resize(end);
        return CheckAnswer(answer, key);
    }

    // Checks the status line and the headers of the upgrade. An empty string is a success in which
    // the server chose no subprotocol; a refusal gives nullopt, after Fail has been told why.
    std::optional<std::string> CheckAnswer(std::string const& answer, std::string const& key) {
        const size_t lineEnd = answer.find("\r\n");
        const std::string status = answer.substr(0, lineEnd);
        // "HTTP/1.1 " takes 9 characters and the status code 3, hence the least length of 12.
        if (status.size() < 12 || !status.starts_with("HTTP/1.1 ") ||
            status.substr(9, 3) != "101") {
            Fail("the server refused the WebSocket upgrade: " + status);
            return std::nullopt;
        }
        std::string upgrade, connection, accept, protocol;
        // `at` stands on the line break before the next header, so each line starts two characters
        // on. The last header has no break after it, as Open cut the answer there, and npos then
        // ends the loop.
        for (size_t at = lineEnd; at != std::string::npos && at < answer.size();) {
            const size_t start = at + 2;
            const size_t next = answer.find("\r\n", start);
            const std::string line =
                answer.substr(start, next == std::string::npos ? std::string::npos : next - start);
            at = next;
            const size_t colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            const std::string name = Lower(line.substr(0, colon));
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            // For a value of blanks only, the line above has already emptied the string;
            // find_last_not_of then gives npos, and adding 1 wraps it to 0, a valid position.
            value.erase(value.find_last_not_of(" \t") + 1);
            if (name == "upgrade") {
                upgrade = Lower(value);
            } else if (name == "connection") {
                connection = Lower(value);
            } else if (name == "sec-websocket-accept") {
                accept = value;
            } else if (name == "sec-websocket-protocol") {
                protocol = value;
            }
        }
        // Connection may be a list such as "keep-alive, Upgrade", so it is searched and not
        // compared whole. The accept value keeps its case because Base64 distinguishes it.
        if (upgrade != "websocket" || connection.find("upgrade") == std::string::npos ||
            accept != AcceptFor(key)) {
            Fail("the server's answer to the WebSocket handshake is not a valid upgrade");
            return std::nullopt;
        }
        if (!protocol.empty() &&
            std::find(protocols_.begin(), protocols_.end(), protocol) == protocols_.end()) {
            Fail("the server chose the subprotocol '" + protocol + "', which was not asked for");
            return std::nullopt;
        }
        return protocol;
    }

    void Run() {
        std::string leftover;
        const auto protocol = Open(leftover);
        if (!protocol) {
            return;
        }
        // Posted before Converse starts, so that it is queued ahead of any message from the
        // server.
        Tell([protocol = *protocol](WebSocketHandlers& h) {
            if (h.opened) {
                h.opened(protocol);
            }
        });
        Converse(std::move(leftover));
    }

    // Frames both ways until either side closes, the connection fails or the handle goes.
    void Converse(std::string leftover) {
        // The bytes left over from the handshake go in first and are parsed before the socket is
        // read, so frames the server sent early keep their place.
        FrameReader reader(kLargestMessage);
        reader.Add(leftover);
        std::string error;
        // The kind of the message whose frames are arriving (Continuation: none).
        Opcode fragmented = Opcode::Continuation;
        std::string message;
        bool closeSent = false;
        // No deadline until our Close has gone out: an idle connection may stay open for as long
        // as both sides like.
        Clock::time_point closeDeadline = Clock::time_point::max();
        for (;;) {
            // What the UI thread queued goes first.
            std::deque<Frame> outgoing;
            {
                std::lock_guard lock(mutex_);
                // Takes the whole queue at once and lets go of the lock before sending, so a slow
                // peer does not block the UI thread in Queue.
                outgoing.swap(outbox_);
            }
            for (auto& frame : outgoing) {
                if (closeSent) {
                    break;
                }
                // The protocol has clients mask their frames, with a fresh key for each, hence a
                // new random number per frame.
                if (!SendAll(EncodeClientFrame(frame.opcode, frame.payload, random_()), error)) {
                    if (!stop_) {
                        Closed(1006, {});
                    }
                    return;
                }
                if (frame.opcode == Opcode::Close) {
                    closeSent = true;
                    closeDeadline = Clock::now() + kCloseTimeout;
                }
            }
            // Then every whole frame the server has sent.
            while (auto frame = reader.Next(error)) {
                switch (frame->opcode) {
                case Opcode::Text:
                case Opcode::Binary:
                    // Control frames may come between the fragments of a message, but a new Text
                    // or Binary frame may not: the first message has to end before another begins.
                    if (fragmented != Opcode::Continuation) {
                        return ProtocolError("the server began a message inside another");
                    }
                    if (!frame->fin) {
                        fragmented = frame->opcode;
                        // Only the first frame names the kind of message, so it is kept in
                        // `fragmented` while the Continuation frames append to `message`.
                        message = std::move(frame->payload);
                        break;
                    }
                    Deliver(std::move(frame->payload), frame->opcode == Opcode::Binary);
                    break;
                case Opcode::Continuation:
                    if (fragmented == Opcode::Continuation) {
                        return ProtocolError("the server continued a message it had not begun");
                    }
                    // Tested before appending, so the buffer does not grow past the limit: 40 MiB
                    // gathered plus a 30 MiB fragment makes 70 MiB and ends the connection.
                    if (message.size() + frame->payload.size() > kLargestMessage) {
                        return ProtocolError("the server sent a message that is too large");
                    }
                    message += frame->payload;
                    if (frame->fin) {
                        Deliver(std::exchange(message, {}), fragmented == Opcode::Binary);
                        fragmented = Opcode::Continuation;
                    }
                    break;
                case Opcode::Ping:
                    // A Pong returns the Ping's payload unchanged. After our Close nothing more
                    // may be sent, so later Pings go unanswered, though messages still arriving
                    // are delivered.
                    if (!closeSent &&
                        !SendAll(EncodeClientFrame(Opcode::Pong, frame->payload, random_()),
                                 error)) {
                        Closed(1006, {});
                        return;
                    }
                    break;
                case Opcode::Pong:
                    break;
                case Opcode::Close: {
                    // 1005 is the protocol's code for a Close that carried no status; it is
                    // reported locally and not sent.
                    int code = 1005;
                    std::string reason;
                    if (frame->payload.size() >= 2) {
                        // The casts keep a byte above 127 from turning negative: 0x03 0xE8 gives 3
                        // * 256 + 232 = 1000.
                        code = (uint8_t(frame->payload[0]) << 8) | uint8_t(frame->payload[1]);
                        reason = frame->payload.substr(2);
                    }
                    // If our Close went out first, this frame is the peer's answer to it and
                    // closes the exchange; otherwise the status alone is echoed, without the
                    // reason.
                    if (!closeSent) {
                        std::string echo = frame->payload.substr(0, 2);
                        SendAll(EncodeClientFrame(Opcode::Close, echo, random_()), error);
                    }
                    Closed(code, reason);
                    return;
                }
                }
            }
            // Failed sends have returned by now, so an error here comes from the reader and means
            // that the server's bytes do not form a valid frame.
            if (!error.empty()) {
                return ProtocolError(error);
            }
            if (stop_) {
                return GoAway();
            }
            leftover.clear();
            const Read read = ReadSome(leftover, error);
            if (read == Read::Some) {
                reader.Add(leftover);
                continue;
            }
            if (read != Read::Nothing) {
                // 1006 is the protocol's code for a connection that ended without a Close frame;
                // like 1005 it exists only for local reporting.
                Closed(1006, {});
                return;
            }
            // True after a wake-up as well as on socket activity; in either case the loop starts
            // again with the outbox.
            if (!Wait(false, closeDeadline)) {
                if (stop_) {
                    return GoAway();
                }
                // The peer never answered our close.
                Closed(1006, {});
                return;
            }
        }
    }

    void Deliver(std::string data, bool binary) {
        Tell([data = std::move(data), binary](WebSocketHandlers& h) mutable {
            if (h.message) {
                h.message(std::move(data), binary);
            }
        });
    }

    // Sends a Close with status 1002, protocol error (bytes 3 and 234), and ignores whether it got
    // through. The UI thread hears of it through `failed`, not `closed`.
    void ProtocolError(std::string const& why) {
        std::string ignored;
        std::string payload = {char(1002 >> 8), char(1002 & 0xFF)};
        SendAll(EncodeClientFrame(Opcode::Close, payload, random_()), ignored);
        Fail(why);
    }

    // The handle went: the peer is told, without waiting for its answer.
    void GoAway() {
        std::string payload = {char(1001 >> 8), char(1001 & 0xFF)};
        const std::string frame = EncodeClientFrame(Opcode::Close, payload, random_());
        size_t sent = 0;
        // One attempt without a retry: the destructor is waiting in join on the UI thread, so a
        // full send buffer must not hold it up.
        curl_easy_send(easy_, frame.data(), frame.size(), &sent);
    }

    const std::string url_;
    const std::vector<std::string> protocols_;
    const std::vector<Header> headers_;
    std::shared_ptr<Events> events_;
    Dispatcher::Poster ui_;
    int wake_ = -1;
    int socket_ = -1;
    CURL* easy_ = nullptr;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::deque<Frame> outbox_;
    bool closeQueued_ = false;
    std::mt19937 random_;
    std::thread thread_;
};

} // namespace

std::shared_ptr<WebSocket> ConnectCurlWebSocket(std::string const& url,
                                                std::vector<std::string> const& protocols,
                                                std::vector<Header> const& headers,
                                                WebSocketHandlers handlers, Dispatcher::Poster ui) {
    // Must come before the constructor, whose new thread soon makes a curl handle. The call
    // returns without waiting for the connection; success or failure arrives through the handlers.
    EnsureCurlInitialised();
    return std::make_shared<CurlWebSocket>(url, protocols, headers, std::move(handlers),
                                           std::move(ui));
}

} // namespace platform::net::detail
