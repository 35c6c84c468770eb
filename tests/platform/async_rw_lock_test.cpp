/*
 * Runs small coroutines that take a shared, exclusive or upgradeable hold on one lock and write to
 * a log, so the order of the log shows the order in which the lock let them in. The coroutines
 * start at the call, which makes the order of the calls the order of the queue. A hold is a local
 * of its coroutine and is given back when the body ends. After a release that lets a waiter in,
 * the tests run the dispatcher until idle before they read the log.
 */
#include "platform/async.h"
#include "platform/async_rw_lock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;
using Lock = AsyncReaderWriterLock;

namespace {

// `name` is a copy because the coroutine may still be queued when the caller's temporary string is
// gone. `lock` and `log` are references and must outlive the action.
IAsyncAction Reader(Lock& lock, std::vector<std::string>& log, std::string name) {
    // `hold` is not read again; its lifetime is what keeps the lock until the body ends.
    auto hold = co_await lock.LockShared();
    log.push_back(name);
}

IAsyncAction Writer(Lock& lock, std::vector<std::string>& log, std::string name,
                    IAsyncOperation<int> wait) {
    auto hold = co_await lock.LockExclusive();
    log.push_back(name + " start");
    // The exclusive hold stays in force across this wait, so nobody else can log between "start"
    // and "end".
    co_await wait;
    log.push_back(name + " end");
}

// Reads under an upgradeable hold and, for a reload, upgrades it and keeps the
// exclusive hold until `wait` completes.
IAsyncAction Updater(Lock& lock, std::vector<std::string>& log, std::string name, bool reload,
                     IAsyncOperation<int> wait) {
    auto hold = co_await lock.LockUpgradeable();
    log.push_back(name);
    if (reload) {
        // The upgrade empties `hold`; from here `exclusive` is what keeps the lock, until this
        // block ends after `wait`.
        auto upgrading = lock.Upgrade(hold);
        auto exclusive = co_await upgrading;
        log.push_back(name + " exclusive");
        co_await wait;
    }
}

} // namespace

TEST(AsyncReaderWriterLock, FreeLockIsTakenSynchronously) {
    Dispatcher ui;
    Lock lock;
    std::vector<std::string> log;
    auto r = Reader(lock, log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r"}));
    // Completed without a run of the dispatcher, so the free lock made the reader wait for
    // nothing.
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
    // Running until idle first shows that the readers are held back by the lock and not merely
    // waiting for their turn on the dispatcher.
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
    // Completed in advance, so the writer goes from start to end without a further wait once it is
    // let in.
    done.Complete(0);
    auto w = Writer(lock, log, "writer", done.Operation());
    auto r = Reader(lock, log, "reader");
    EXPECT_TRUE(log.empty());
    // A shared hold would fit beside `held`; it is refused because a writer is queued.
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
    // This destroys a hold that was moved from, which must not release anything: the count stays
    // at 1.
    hold.reset();
    EXPECT_EQ(lock.SharedHolders(), 1u);
    moved.Release();
    // The second release finds the hold empty and must not count down again.
    moved.Release();
    EXPECT_EQ(lock.SharedHolders(), 0u);
}

TEST(AsyncReaderWriterLock, UpgradeableHoldsRunOneAtATimeBesideReaders) {
    Dispatcher ui;
    Lock lock;
    std::vector<std::string> log;
    auto reading = lock.TryLockShared();
    AsyncCompletion<int> first;
    AsyncCompletion<int> second;
    // With `reload` false the operation is not awaited, so `first` and `second` need no completion
    // and both updates end right after their log entry.
    auto u1 = Updater(lock, log, "update 1", false, first.Operation());
    auto u2 = Updater(lock, log, "update 2", false, second.Operation());
    auto r = Reader(lock, log, "reader");
    ui.RunUntilIdle();
    // The second update came before the reader, and the reader does not overtake it.
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 2", "reader"}));
    // The one holder left is `reading`.
    EXPECT_EQ(lock.SharedHolders(), 1u);
    reading.reset();
    EXPECT_EQ(lock.SharedHolders(), 0u);
    EXPECT_EQ(lock.Waiting(), 0u);
}

TEST(AsyncReaderWriterLock, UpgradeKeepsItsPlaceAndWaitsForReadersAlone) {
    Dispatcher ui;
    Lock lock;
    std::vector<std::string> log;
    AsyncCompletion<int> loading;
    AsyncCompletion<int> never;
    auto reading = lock.TryLockShared();
    auto reload = Updater(lock, log, "reload", true, loading.Operation());
    // `never` may stay incomplete, because an update without a reload does not await it.
    auto next = Updater(lock, log, "next update", false, never.Operation());
    auto r = Reader(lock, log, "reader");
    ui.RunUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"reload"}) << "the reader holding on delays it";
    EXPECT_TRUE(lock.ExclusiveWaiting());
    EXPECT_FALSE(lock.TryLockShared().has_value()) << "nobody new is let in meanwhile";

    // The last reader leaves, which is what the upgrade was waiting for; the two queued behind it
    // stay out until `loading` completes.
    reading.reset();
    ui.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"reload", "reload exclusive"}));
    EXPECT_TRUE(lock.HeldExclusively());
    EXPECT_FALSE(lock.ExclusiveWaiting());

    loading.Complete(0);
    ui.RunUntilIdle();
    EXPECT_EQ(log,
              (std::vector<std::string>{"reload", "reload exclusive", "next update", "reader"}));
    EXPECT_FALSE(lock.HeldExclusively());
    EXPECT_EQ(lock.Waiting(), 0u);
}

TEST(AsyncReaderWriterLock, OnlyAnUpgradeableHoldUpgrades) {
    Dispatcher ui;
    Lock lock;
    Lock other;
    auto shared = lock.TryLockShared();
    // The refusal is thrown by the call itself, before there is an operation to await.
    EXPECT_THROW(lock.Upgrade(*shared), hresult_error);
    shared.reset();
    // The captures live in a closure that ends with this statement, so the body must finish
    // without suspending. It does, as no reader is left to wait for.
    auto holding = [&]() -> IAsyncAction {
        auto hold = co_await lock.LockUpgradeable();
        // A hold can be upgraded on the lock that gave it and on no other. The refused call leaves
        // `hold` usable for the next line.
        EXPECT_THROW(other.Upgrade(hold), hresult_error);
        auto upgrading = lock.Upgrade(hold);
        auto exclusive = co_await upgrading;
        EXPECT_FALSE(hold) << "the upgrade took the hold over";
        EXPECT_TRUE(lock.HeldExclusively());
    }();
    EXPECT_EQ(holding.Status(), AsyncStatus::Completed) << "without readers, at once";
    EXPECT_FALSE(lock.HeldExclusively());
}
