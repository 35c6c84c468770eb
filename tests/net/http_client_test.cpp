// HTTP requests through the networking library, against a server on 127.0.0.1.

#include "local_server.h"
#include "platform/dispatcher.h"
#include "platform/net/http_client.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using namespace platform::net;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// What one request handed back, in the order it came.
struct Seen {
    // Successive chunks of data make one entry here, so the order can be compared whatever number
    // of pieces the body came in.
    std::vector<std::string> order;
    // Stays empty when the request ended before a response head came.
    std::optional<HttpResponse> response;
    std::string body;
    // Pairs of bytes received and bytes expected, with -1 as the second when the response gives no
    // length.
    std::vector<std::pair<int64_t, int64_t>> progress;
    std::vector<std::pair<int64_t, int64_t>> sent;
    std::optional<HttpResult> result;
};

class HttpClientTest : public testing::Test {
protected:
    // Starts `request` and records what it hands back.
    std::shared_ptr<Seen> Start(HttpRequest request, uint64_t* id = nullptr) {
        // The handlers hold the record by shared pointer, so it stays valid for as long as the
        // client keeps them, even if the test has already let go of its own copy.
        auto seen = std::make_shared<Seen>();
        HttpHandlers handlers;
        handlers.response = [seen](HttpResponse const& r) {
            seen->order.push_back("response");
            seen->response = r;
        };
        handlers.data = [seen](std::string chunk) {
            // Two chunks in a row add one "data" entry, but data arriving after "complete" would
            // add another and so break a comparison of the order.
            if (seen->order.empty() || seen->order.back() != "data") {
                seen->order.push_back("data");
            }
            seen->body += chunk;
        };
        handlers.progress = [seen](int64_t r, int64_t e) { seen->progress.emplace_back(r, e); };
        handlers.sent = [seen](int64_t s, int64_t t) { seen->sent.emplace_back(s, t); };
        handlers.complete = [seen](HttpResult const& r) {
            seen->order.push_back("complete");
            seen->result = r;
        };
        // The handlers run from the dispatcher, so a test has to run `ui` before it finds anything
        // in the record this returns.
        const auto started = client->Start(std::move(request), std::move(handlers));
        if (id) {
            *id = started;
        }
        return seen;
    }

    // Runs the dispatcher until the complete handler has stored a result. After 20 seconds without
    // one the expectation fails, but the record is still returned, with `result` empty.
    std::shared_ptr<Seen> Fetch(HttpRequest request) {
        auto seen = Start(std::move(request));
        EXPECT_TRUE(ui.RunUntil([&] { return seen->result.has_value(); }, 20s));
        return seen;
    }

    static HttpRequest Get(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }

    // Declared before the client, so the dispatcher exists when the client is fetched and outlives
    // the fixture's hold on it.
    Dispatcher ui;
    std::shared_ptr<HttpClient> client = SharedHttpClient();
};

TEST_F(HttpClientTest, AGetHandsBackTheHeadThenTheBodyThenTheEnd) {
    test_net::LocalServer server([](test_net::Exchange& e) {
        // The request's own header comes back as X-Echo, and the target as part of the body, so
        // the response shows what the client really sent.
        e.Respond(200, {{"Content-Type", "text/plain"}, {"X-Echo", e.request().Header("X-Ask")}},
                  "hello, " + e.request().target);
    });
    auto request = Get(server.Url("/greeting?x=1"));
    request.headers = {{"X-Ask", "yes"}};
    const auto seen = Fetch(request);
    ASSERT_TRUE(seen->response);
    EXPECT_EQ(seen->order, (std::vector<std::string>{"response", "data", "complete"}));
    EXPECT_EQ(seen->response->status, 200);
    EXPECT_EQ(seen->response->url, server.Url("/greeting?x=1"));
    // "hello, " is 7 bytes and "/greeting?x=1" is 13, which makes the 20 expected here, in
    // `received` and in the last progress pair.
    EXPECT_EQ(seen->response->contentLength, 20);
    EXPECT_THAT(seen->response->headers, testing::Contains(testing::Field(&Header::value, "yes")));
    EXPECT_EQ(seen->body, "hello, /greeting?x=1");
    EXPECT_EQ(seen->result->outcome, HttpOutcome::Completed);
    EXPECT_EQ(seen->result->received, 20);
    ASSERT_FALSE(seen->progress.empty());
    EXPECT_EQ(seen->progress.back(), (std::pair<int64_t, int64_t>{20, 20}));
}

TEST_F(HttpClientTest, MethodsSendTheirBodiesAsGiven) {
    test_net::LocalServer server([](test_net::Exchange& e) {
        // The method and body are echoed with a space between them, so a request with an empty
        // body still gets an answer such as "DELETE ", and a body sent by mistake would show.
        e.Respond(201, {}, e.request().method + " " + e.request().body);
    });
    const auto dir = std::filesystem::temp_directory_path() / "quillet-upload.txt";
    std::ofstream(dir) << std::string(100000, 'u');
    const struct {
        std::string method;
        std::string body;
        std::optional<std::filesystem::path> file;
        // The last case takes its body from a file of 100000 bytes. The two cases before it check
        // that a method with nothing to send completes as well.
        std::string expected;
    } cases[] = {
        {"POST", "a=1&b=2", {}, "POST a=1&b=2"},
        {"PUT", "{\"k\":1}", {}, "PUT {\"k\":1}"},
        {"PATCH", "p", {}, "PATCH p"},
        {"DELETE", "", {}, "DELETE "},
        {"POST", "", {}, "POST "},
        {"POST", "", dir, "POST " + std::string(100000, 'u')},
    };
    for (auto const& c : cases) {
        auto request = Get(server.Url("/items"));
        request.method = c.method;
        request.body = c.body;
        request.bodyFile = c.file;
        const auto seen = Fetch(request);
        EXPECT_EQ(seen->response->status, 201) << c.method;
        EXPECT_EQ(seen->body, c.expected) << c.method;
        if (c.file) {
            ASSERT_FALSE(seen->sent.empty());
            // The last report of an upload has to reach the full size, with both numbers at
            // 100000.
            EXPECT_EQ(seen->sent.back(), (std::pair<int64_t, int64_t>{100000, 100000}));
        }
    }
    std::filesystem::remove(dir);
}

TEST_F(HttpClientTest, RedirectsAreFollowedUnlessAskedNot) {
    test_net::LocalServer server([&](test_net::Exchange& e) {
        if (e.request().target == "/old") {
            // The Location has no host, so the client must resolve it against the address of the
            // request. The check on `url` below expects the full new address, not the one asked
            // for.
            e.Respond(302, {{"Location", "/new"}}, "moved");
        } else {
            e.Respond(200, {}, "here");
        }
    });
    const auto followed = Fetch(Get(server.Url("/old")));
    EXPECT_EQ(followed->response->status, 200);
    EXPECT_EQ(followed->response->url, server.Url("/new"));
    // The first answer's "moved" must not be in the body: when a redirect is followed, the
    // handlers see the final response alone.
    EXPECT_EQ(followed->body, "here");
    auto request = Get(server.Url("/old"));
    request.followRedirects = false;
    const auto stayed = Fetch(request);
    EXPECT_EQ(stayed->response->status, 302);
    EXPECT_EQ(stayed->body, "moved");
}

TEST_F(HttpClientTest, AChunkedBodyOfUnknownLengthArrivesWholeAndInOrder) {
    test_net::LocalServer server([](test_net::Exchange& e) {
        e.BeginChunked(200, {});
        for (int i = 0; i < 50; ++i) {
            e.Chunk(std::to_string(i) + ",");
            // The pause spreads the chunks over time, so the client has to put the body together
            // from several reads.
            std::this_thread::sleep_for(1ms);
        }
        e.EndChunked();
    });
    const auto seen = Fetch(Get(server.Url("/stream")));
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        expected += std::to_string(i) + ",";
    }
    EXPECT_EQ(seen->body, expected);
    // A chunked response has no Content-Length, so both the head and the progress reports give -1
    // for the size.
    EXPECT_EQ(seen->response->contentLength, -1);
    EXPECT_EQ(seen->progress.back().second, -1);
}

TEST_F(HttpClientTest, AnErrorStatusCompletesAndAFailureToConnectHasNoResponse) {
    test_net::LocalServer server([](test_net::Exchange& e) { e.Respond(404, {}, "none"); });
    const auto missing = Fetch(Get(server.Url("/missing")));
    EXPECT_EQ(missing->response->status, 404);
    // Completed means that the exchange ran to its end, whatever the status says. A 404 is
    // therefore a response to read and not a failure.
    EXPECT_EQ(missing->result->outcome, HttpOutcome::Completed);

    // The server is destroyed as the lambda returns, which closes its listener, so the port was
    // real a moment ago and now refuses connections.
    const int closedPort = [] {
        test_net::LocalServer gone([](test_net::Exchange&) {});
        return gone.Port();
    }();
    const auto refused = Fetch(Get("http://127.0.0.1:" + std::to_string(closedPort) + "/nothing"));
    EXPECT_FALSE(refused->response);
    EXPECT_EQ(refused->result->outcome, HttpOutcome::Failed);
    EXPECT_NE(refused->result->message, "");
    // Without a head or a body, the complete handler is the one that runs, and it still has to
    // run.
    EXPECT_EQ(refused->order, (std::vector<std::string>{"complete"}));

    // Only the web's protocols: a local file is nothing a request may read.
    const auto file = Fetch(Get("file:///etc/hostname"));
    EXPECT_EQ(file->result->outcome, HttpOutcome::Failed);
    EXPECT_EQ(file->body, "");
    const auto nonsense = Fetch(Get("not a url"));
    EXPECT_EQ(nonsense->result->outcome, HttpOutcome::Failed);
}

TEST_F(HttpClientTest, ASlowServerTimesOutAndAnAbortEndsARequestAndItsFile) {
    std::atomic<bool> release = false;
    test_net::LocalServer server([&](test_net::Exchange& e) {
        e.BeginChunked(200, {});
        // The head and 1000 bytes go out, then the body stalls without its final chunk. The client
        // can neither finish the response nor take it for a lost connection.
        e.Chunk(std::string(1000, 'a'));
        while (!release) {
            std::this_thread::sleep_for(5ms);
        }
    });
    auto slow = Get(server.Url("/slow"));
    // The server has already begun its answer when it stalls, so the timeout has to cover the body
    // and not just the wait for a head.
    slow.timeout = 300ms;
    const auto timedOut = Fetch(slow);
    EXPECT_EQ(timedOut->result->outcome, HttpOutcome::TimedOut);

    const auto file = std::filesystem::temp_directory_path() / "quillet-partial.bin";
    auto download = Get(server.Url("/slow"));
    download.saveTo = file;
    uint64_t id = 0;
    const auto aborted = Start(download, &id);
    // Waiting for the first progress makes sure that the download is under way and its file
    // exists, so the abort has something to remove.
    ASSERT_TRUE(ui.RunUntil([&] { return !aborted->progress.empty(); }, 20s));
    EXPECT_TRUE(std::filesystem::exists(file));
    client->Abort(id);
    // The outcome of an abort comes through the complete handler like any other, so the dispatcher
    // must run again before it can be read.
    ASSERT_TRUE(ui.RunUntil([&] { return aborted->result.has_value(); }, 20s));
    EXPECT_EQ(aborted->result->outcome, HttpOutcome::Aborted);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a download that did not finish leaves nothing";
    // Aborting what has ended does nothing.
    client->Abort(id);
    // The handlers loop until this is set, and the server's destructor joins their threads, so it
    // must be set before the server goes out of scope.
    release = true;
}

TEST_F(HttpClientTest, ADownloadIntoAFileWritesItWholeAndHandsNoData) {
    // The body is 3145728 bytes, large enough to need many reads.
    const std::string content(3 << 20, 'd');
    test_net::LocalServer server([&](test_net::Exchange& e) { e.Respond(200, {}, content); });
    const auto file = std::filesystem::temp_directory_path() / "quillet-download.bin";
    auto request = Get(server.Url("/big"));
    request.saveTo = file;
    const auto seen = Fetch(request);
    EXPECT_EQ(seen->result->outcome, HttpOutcome::Completed);
    EXPECT_EQ(seen->body, "");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    EXPECT_EQ(seen->progress.back(), (std::pair<int64_t, int64_t>(content.size(), content.size())));
    // Progress only grows.
    for (size_t i = 1; i < seen->progress.size(); ++i) {
        // Equal neighbours are allowed: a report may repeat a count but must not go back.
        EXPECT_GE(seen->progress[i].first, seen->progress[i - 1].first);
    }
    std::filesystem::remove(file);

    auto unwritable = Get(server.Url("/big"));
    // The folder does not exist, so the file cannot be opened. The message has to name the path,
    // which tells the user what went wrong.
    unwritable.saveTo = "/nonexistent-folder/file.bin";
    const auto failed = Fetch(unwritable);
    EXPECT_EQ(failed->result->outcome, HttpOutcome::Failed);
    EXPECT_THAT(failed->result->message, HasSubstr("/nonexistent-folder/file.bin"));
}

TEST_F(HttpClientTest, CookiesAreKeptUntilCleared) {
    test_net::LocalServer server([](test_net::Exchange& e) {
        if (e.request().target == "/login") {
            e.Respond(200, {{"Set-Cookie", "session=abc; Path=/"}}, "");
        } else {
            // The answer is the Cookie header as it arrived, so an empty body means that the
            // client sent no cookie.
            e.Respond(200, {}, e.request().Header("Cookie"));
        }
    });
    Fetch(Get(server.Url("/login")));
    EXPECT_EQ(Fetch(Get(server.Url("/who")))->body, "session=abc");
    client->ClearCookies();
    EXPECT_EQ(Fetch(Get(server.Url("/who")))->body, "");
}

// The request is still waiting on the server when its dispatcher is destroyed. The answer is
// released afterwards, and the complete handler must not run, even though another dispatcher is
// running by then.
TEST(HttpClientLifetimeTest, NothingRunsOnceTheUIThreadsDispatcherIsGone) {
    std::atomic<bool> release = false;
    test_net::LocalServer server([&](test_net::Exchange& e) {
        while (!release) {
            std::this_thread::sleep_for(5ms);
        }
        e.Respond(200, {}, "late");
    });
    // Shared with the handler, so a late call would set a flag that still exists and be seen by
    // the check at the end.
    auto ran = std::make_shared<bool>(false);
    {
        Dispatcher ui;
        HttpRequest request;
        request.url = server.Url("/late");
        HttpHandlers handlers;
        handlers.complete = [ran](HttpResult const&) { *ran = true; };
        SharedHttpClient()->Start(request, handlers);
    }
    release = true;
    Dispatcher next;
    // The condition is never true, so this runs the new dispatcher for the full 300 ms and gives a
    // stray callback time to show itself.
    next.RunUntil([] { return false; }, 300ms);
    EXPECT_FALSE(*ran);
}

} // namespace
