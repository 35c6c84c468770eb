#include "platform/async.h"
#include "platform/async_rw_lock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;
using Lock = AsyncReaderWriterLock;

namespace {

IAsyncAction Reader(Lock& lock, std::vector<std::string>& log, std::string name) {
    auto hold = co_await lock.LockShared();
    log.push_back(name);
}

IAsyncAction Writer(Lock& lock, std::vector<std::string>& log, std::string name,
                    IAsyncOperation<int> wait) {
    auto hold = co_await lock.LockExclusive();
    log.push_back(name + " start");
    co_await wait;
    log.push_back(name + " end");
}

} // namespace

TEST(AsyncReaderWriterLock, FreeLockIsTakenSynchronously) {
    Dispatcher ui;
    Lock lock;
    std::vector<std::string> log;
    auto r = Reader(lock, log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r"}));
    EXPECT_EQ(r.Status(), AsyncStatus::Completed);
    EXPECT_EQ(lock.SharedHolders(), 0u);
}

TEST(AsyncReaderWriterLock, QueuedReadersWaitBehindExclusiveHoldInOrder) {
    Dispatcher ui;
    Lock lock;
    std::vector<std::string> log;
    AsyncCompletion<int> load;
    auto w = Writer(lock, log, "load", load.Operation());
    auto r1 = Reader(lock, log, "update 1");
    auto r2 = Reader(lock, log, "update 2");
    ui.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"load start"}));
    EXPECT_FALSE(lock.TryLockShared().has_value());
    load.Complete(0);
    ui.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"load start", "load end", "update 1", "update 2"}));
    EXPECT_EQ(lock.SharedHolders(), 0u);
    EXPECT_FALSE(lock.HeldExclusively());
}

TEST(AsyncReaderWriterLock, LaterReaderDoesNotOvertakeQueuedWriter) {
    Dispatcher ui;
    Lock lock;
    std::vector<std::string> log;
    auto held = lock.TryLockShared();
    ASSERT_TRUE(held.has_value());
    AsyncCompletion<int> done;
    done.Complete(0);
    auto w = Writer(lock, log, "writer", done.Operation());
    auto r = Reader(lock, log, "reader");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(lock.TryLockShared().has_value()) << "a try must not jump the queue";
    held->Release();
    ui.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"writer start", "writer end", "reader"}));
}

TEST(AsyncReaderWriterLock, HoldMovesAndReleasesOnce) {
    Dispatcher ui;
    Lock lock;
    auto hold = lock.TryLockShared();
    ASSERT_TRUE(hold);
    Lock::Hold moved = std::move(*hold);
    hold.reset();
    EXPECT_EQ(lock.SharedHolders(), 1u);
    moved.Release();
    moved.Release();
    EXPECT_EQ(lock.SharedHolders(), 0u);
}
