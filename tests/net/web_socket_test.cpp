// WebSocket connections through the networking library, against a server on 127.0.0.1.

#include "local_server.h"
#include "platform/dispatcher.h"
#include "platform/net/web_socket.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using namespace platform::net;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// What a connection handed back.
struct Heard {
    // Holds the protocol that the server chose, and stays empty until the connection opens.
    std::optional<std::string> opened;
    std::vector<std::pair<std::string, bool>> messages;
    std::optional<std::pair<int, std::string>> closed;
    std::optional<std::string> failed;
    // A connection ends by a close or by a failure. The waits below test for both, so a wrong
    // ending shows at once instead of after the time limit.
    bool Ended() const { return closed || failed; }
};

class WebSocketTest : public testing::Test {
protected:
    std::shared_ptr<WebSocket> Connect(std::string const& url,
                                       std::vector<std::string> protocols = {}) {
        WebSocketHandlers handlers;
        // The handlers write into the fixture through `this`, so a connection must not outlive it.
        // The tests keep theirs in local variables, which go before the fixture does.
        handlers.opened = [this](std::string const& p) { heard.opened = p; };
        handlers.message = [this](std::string data, bool binary) {
            heard.messages.emplace_back(std::move(data), binary);
        };
        handlers.closed = [this](int code, std::string const& reason) {
            heard.closed = {code, reason};
        };
        handlers.failed = [this](std::string const& message) { heard.failed = message; };
        // Each connection sends this extra header, and the first test checks on the server that it
        // arrived.
        return ConnectWebSocket(url, protocols, {{"X-Client", "test"}}, std::move(handlers));
    }

    bool RunUntil(std::function<bool()> done) { return ui.RunUntil(std::move(done), 20s); }
    // For what the server's thread sets: no work comes to the UI thread for it.
    static bool Eventually(std::function<bool()> const& done) {
        for (auto until = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(2ms)) {
            if (done()) {
                return true;
            }
        }
        // One last look, in case the condition came true during the final sleep.
        return done();
    }

    Dispatcher ui;
    Heard heard;
};

TEST_F(WebSocketTest, MessagesGoBothWaysWhateverTheirSizeOrPieces) {
    // This and the mutex are declared before the server, whose destructor waits for the handler
    // thread that uses them.
    std::vector<test_net::WebSocketMessage> received;
    std::mutex mutex;
    test_net::LocalServer server([&](test_net::Exchange& e) {
        ASSERT_EQ(e.request().Header("X-Client"), "test");
        ASSERT_EQ(e.request().Header("Sec-WebSocket-Protocol"), "chat, superchat");
        ASSERT_TRUE(e.AcceptWebSocket("chat"));
        while (auto message = e.ReadMessage()) {
            {
                std::lock_guard lock(mutex);
                received.push_back(*message);
            }
            if (message->opcode == 8) {
                e.SendClose(1000, "bye");
                return;
            }
            // Echoed back: text in three pieces, binary whole.
            if (message->opcode == 1 && message->payload.size() >= 3) {
                // "hello" goes back as "h", "e" and "llo", with a ping after the first piece. The
                // client has to answer the ping and still join the text into one message.
                e.SendFrame(1, message->payload.substr(0, 1), false);
                e.SendFrame(9, "ping!");
                e.SendFrame(0, message->payload.substr(1, 1), false);
                e.SendFrame(0, message->payload.substr(2));
            } else {
                // The client's pong also comes through here and is sent back with its own opcode,
                // so the client must accept a pong it did not ask for without reporting a message.
                e.SendFrame(message->opcode, message->payload);
            }
        }
    });
    const auto socket = Connect(server.Url("/chat", "ws"), {"chat", "superchat"});
    ASSERT_TRUE(RunUntil([&] { return heard.opened || heard.Ended(); }));
    EXPECT_EQ(heard.opened, "chat");
    const std::string large(200000, 'L');
    socket->Send("hello", false);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    socket->Send(std::string("\0\1\2", 3), true);
    socket->Send(large, false);
    ASSERT_TRUE(RunUntil([&] { return heard.messages.size() == 3 || heard.Ended(); }));
    EXPECT_EQ(heard.messages[0], (std::pair<std::string, bool>{"hello", false}));
    EXPECT_EQ(heard.messages[1], (std::pair<std::string, bool>{std::string("\0\1\2", 3), true}));
    EXPECT_EQ(heard.messages[2].first, large);
    socket->Close(1000, "done");
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));
    // The reason is the server's "bye" and not the "done" given to Close, so the handler reports
    // what the peer answered.
    EXPECT_EQ(heard.closed, (std::pair<int, std::string>{1000, "bye"}));
    std::lock_guard lock(mutex);
    // The server's ping was answered with its payload, and the close carried its code.
    EXPECT_THAT(received, testing::Contains(testing::AllOf(
                              testing::Field(&test_net::WebSocketMessage::opcode, 10),
                              testing::Field(&test_net::WebSocketMessage::payload, "ping!"))));
    ASSERT_EQ(received.back().opcode, 8);
    // 0x03 0xE8 is 1000, followed by the reason as plain text.
    EXPECT_EQ(received.back().payload, std::string("\x03\xe8", 2) + "done");
}

TEST_F(WebSocketTest, AServerThatClosesGivesItsCodeAndReason) {
    std::atomic<bool> echoed = false;
    test_net::LocalServer server([&](test_net::Exchange& e) {
        e.AcceptWebSocket();
        e.SendClose(4001, "go away");
        const auto answer = e.ReadMessage();
        // 0x0FA1 is 4001. The client's answer must carry the same code with no reason after it.
        echoed = answer && answer->opcode == 8 && answer->payload == "\x0f\xa1";
    });
    const auto socket = Connect(server.Url("/", "ws"));
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));
    EXPECT_TRUE(heard.opened);
    EXPECT_EQ(heard.closed, (std::pair<int, std::string>{4001, "go away"}));
    // The client may report the close before the server has read the answer, so the flag is waited
    // for and not checked straight away.
    EXPECT_TRUE(Eventually([&] { return echoed.load(); })) << "the close was not echoed";
}

TEST_F(WebSocketTest, AConnectionLostWithoutACloseEndsWith1006) {
    test_net::LocalServer server([&](test_net::Exchange& e) {
        e.AcceptWebSocket();
        // The handler returns right after this, and the server then shuts the upgraded connection
        // down without a close frame. The message sent before that must still be delivered.
        e.SendFrame(1, "last words");
    });
    const auto socket = Connect(server.Url("/", "ws"));
    ASSERT_TRUE(RunUntil([&] { return heard.Ended(); }));
    EXPECT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.closed, (std::pair<int, std::string>{1006, ""}));
}

TEST_F(WebSocketTest, WhatIsNoWebSocketFailsWithAReason) {
    test_net::LocalServer server([&](test_net::Exchange& e) {
        if (e.request().target == "/refuse") {
            e.Respond(400, {}, "no");
        } else if (e.request().target == "/wrong-accept") {
            e.WriteRaw("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                       "Connection: Upgrade\r\nSec-WebSocket-Accept: wrong\r\n\r\n");
        } else if (e.request().target == "/unasked-protocol") {
            // Connect asks for no protocol in this test, so a server that names one has broken the
            // handshake.
            e.AcceptWebSocket("other");
        } else if (e.request().target == "/masked") {
            e.AcceptWebSocket();
            // A final text frame with the mask bit set and one byte of payload. The length of 7 is
            // given so that the bytes are taken exactly as listed.
            e.WriteRaw(std::string("\x81\x81\x01\x02\x03\x04\x61", 7));
            // Keeps the connection open until the client reacts, so the failure comes from the
            // masked frame and not from a lost connection.
            e.ReadMessage();
        }
    });
    const struct {
        std::string url;
        // A piece of text that the failure message must contain. The empty one, for a port where
        // no server is expected, accepts whatever message comes.
        std::string says;
    } cases[] = {
        {server.Url("/refuse", "ws"), "HTTP/1.1 400"},
        {server.Url("/wrong-accept", "ws"), "not a valid upgrade"},
        {server.Url("/unasked-protocol", "ws"), "'other'"},
        {server.Url("/masked", "ws"), "masked"},
        {server.Url("/plain", "http"), "not a WebSocket address"},
        {"ws://127.0.0.1:1/", ""},
    };
    for (auto const& c : cases) {
        // Cleared for each case, or the failure of the one before would end the wait at once.
        heard = {};
        const auto socket = Connect(c.url);
        ASSERT_TRUE(RunUntil([&] { return heard.Ended(); })) << c.url;
        ASSERT_TRUE(heard.failed) << c.url;
        EXPECT_THAT(*heard.failed, HasSubstr(c.says)) << c.url;
    }
}

TEST_F(WebSocketTest, ADroppedConnectionTellsThePeerAndNothingAfter) {
    std::atomic<int> code = 0;
    test_net::LocalServer server([&](test_net::Exchange& e) {
        e.AcceptWebSocket();
        e.SendFrame(1, "welcome");
        if (const auto message = e.ReadMessage(); message && message->opcode == 8) {
            // Joins the two bytes of the close code, high byte first: 0x03 and 0xE9 give 1001.
            code = (uint8_t(message->payload[0]) << 8) | uint8_t(message->payload[1]);
        }
    });
    auto socket = Connect(server.Url("/", "ws"));
    ASSERT_TRUE(RunUntil([&] { return !heard.messages.empty() || heard.Ended(); }));
    // Drops the connection without calling Close. The peer must still get a close frame, with the
    // code 1001.
    socket.reset();
    ASSERT_TRUE(Eventually([&] { return code.load() != 0; }));
    EXPECT_EQ(code.load(), 1001);
    // Runs the dispatcher for 50 ms, so that a handler still waiting in its queue would run and be
    // caught by the check below.
    ui.RunUntil([] { return false; }, 50ms);
    EXPECT_FALSE(heard.Ended()) << "a handler ran after its connection was dropped";
}

} // namespace
