// The script's process as the transport runs it, with real Node: lines each way whatever
// their length, a script that stops reading never blocks the sender, the script inherits
// none of the host's descriptors, and nothing the script starts outlives the transport.

#include "react/bridge/node_transport.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace platform::react::detail;
using namespace std::chrono_literals;

namespace {

// What a script sent, as it arrives.
class Received {
public:
    ScriptReceiver Receiver() {
        return {[this](std::string line) {
                    std::lock_guard lock(mutex_);
                    lines_.push_back(std::move(line));
                    changed_.notify_all();
                },
                [this](int status) {
                    std::lock_guard lock(mutex_);
                    status_ = status;
                    changed_.notify_all();
                }};
    }
    // The lines once `count` have come (or the script ended), waiting up to a minute.
    std::vector<std::string> Lines(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 60s, [&] { return lines_.size() >= count || status_; });
        return lines_;
    }
    std::optional<int> Status() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 60s, [&] { return status_.has_value(); });
        return status_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::optional<int> status_;
};

// A script that hands back every line it reads, and says "ended" when its input ends.
constexpr char kEcho[] = R"(
const fs = require('fs');
let pending = '';
for (;;) {
  const buffer = Buffer.alloc(1 << 20);
  let n;
  try { n = fs.readSync(3, buffer); } catch (e) { if (e.code === 'EAGAIN') continue; throw e; }
  if (n === 0) break;
  pending += buffer.subarray(0, n).toString();
  let newline;
  while ((newline = pending.indexOf('\n')) >= 0) {
    fs.writeSync(4, pending.slice(0, newline + 1));
    pending = pending.slice(newline + 1);
  }
}
fs.writeSync(4, 'ended\n');
)";

TEST(NodeTransport, LinesGoBothWaysWholeWhateverTheirLength) {
    Received received;
    {
        NodeTransport transport({"-e", kEcho}, received.Receiver());
        const std::string longLine(8 << 20, 'x');
        transport.Send("hello", ScriptTransport::Delivery::Always);
        transport.Send(longLine, ScriptTransport::Delivery::Always);
        transport.Send("after", ScriptTransport::Delivery::Always);
        const auto lines = received.Lines(3);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "hello");
        EXPECT_EQ(lines[1].size(), longLine.size());
        EXPECT_EQ(lines[2], "after");
    }
    // Ending the transport closes the script's input: it finishes and ends.
    EXPECT_EQ(received.Lines(4).back(), "ended");
    EXPECT_EQ(received.Status(), 0);
}

TEST(NodeTransport, AScriptThatStopsReadingBlocksNobody) {
    Received received;
    NodeTransport transport({"-e", "setInterval(() => {}, 1000)"}, received.Receiver());
    // Far more than a pipe holds: each Send returns at once all the same.
    const std::string line(1 << 20, 'y');
    for (int i = 0; i < 64; ++i) {
        transport.Send(line, ScriptTransport::Delivery::Droppable);
        transport.Send("keep", ScriptTransport::Delivery::Always);
    }
    // Destroying it ends the script it cannot reach.
}

TEST(NodeTransport, TheScriptHoldsNoneOfTheHostsDescriptors) {
    char marker[] = "/tmp/quillet-descriptor-XXXXXX";
    const int fd = mkstemp(marker); // without close-on-exec
    ASSERT_GE(fd, 0);
    Received received;
    {
        NodeTransport transport(
            {"-e", "const fs = require('fs');"
                   "const held = fs.readdirSync('/proc/self/fd').map((fd) => {"
                   "  try { return fs.readlinkSync('/proc/self/fd/' + fd); } catch { return ''; }"
                   "});"
                   "fs.writeSync(4, JSON.stringify(held) + '\\n');"},
            received.Receiver());
        const auto lines = received.Lines(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], testing::Not(testing::HasSubstr(marker)));
    }
    close(fd);
    unlink(marker);
}

TEST(NodeTransport, NothingTheScriptStartsOutlivesIt) {
    Received received;
    pid_t child = 0;
    {
        NodeTransport transport({"-e", "const c = require('child_process').spawn('sleep', ['100']);"
                                       "require('fs').writeSync(4, c.pid + '\\n');"
                                       "setInterval(() => {}, 1000);"},
                                received.Receiver());
        const auto lines = received.Lines(1);
        ASSERT_EQ(lines.size(), 1u);
        child = std::stoi(lines[0]);
        ASSERT_EQ(kill(child, 0), 0);
    }
    // Gone once the transport is: killed, then reaped by whoever inherited it.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (kill(child, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_NE(kill(child, 0), 0) << "process " << child << " outlived the script";
}

} // namespace
