/*
 * Drives coroutines by hand through AsyncCompletion, the producing end of an operation: a test
 * passes the operation to a coroutine, then completes or fails it and looks at the outcome.
 * Completing on the UI thread resumes the waiting coroutine inside the call, so those tests need
 * no run of the dispatcher. Results from a worker come back through the dispatcher's queue, so
 * those tests run it until idle. The rest covers tasks nobody holds, whose failures go to the log,
 * and the hook that announces queued work.
 */
#include "platform/async.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// If `source` failed, the await throws here and the failure becomes that of the returned
// operation, with the same code.
IAsyncOperation<int> Twice(IAsyncOperation<int> source) {
    co_return 2 * co_await source;
}

// `b` is awaited after `a` has been logged, so the log keeps this order whichever completes first.
// `log` must outlive the action.
IAsyncAction Record(std::vector<int>& log, IAsyncOperation<int> a, IAsyncOperation<int> b) {
    log.push_back(co_await a);
    log.push_back(co_await b);
}

IAsyncAction Throws(IAsyncOperation<int> source) {
    co_await source;
    throw hresult_error(hr::access_denied);
}

} // namespace

TEST(Async, CoroutineRunsEagerlyUpToItsFirstWait) {
    Dispatcher ui;
    AsyncCompletion<int> a, b;
    std::vector<int> log;
    auto action = Record(log, a.Operation(), b.Operation());
    EXPECT_EQ(action.Status(), AsyncStatus::Started);
    a.Complete(1);
    // The coroutine has already moved on to `b`: Complete resumed it before returning.
    EXPECT_EQ(log, (std::vector<int>{1}));
    b.Complete(2);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(action.Status(), AsyncStatus::Completed);
}

TEST(Async, CompletedSourceDoesNotSuspend) {
    Dispatcher ui;
    AsyncCompletion<int> a;
    a.Complete(21);
    // The operation is fetched after the completion, so the result has to be kept for a later
    // awaiter.
    auto op = Twice(a.Operation());
    ASSERT_EQ(op.Status(), AsyncStatus::Completed);
    EXPECT_EQ(op.GetResults(), 42);
}

TEST(Async, FailurePropagatesWithItsCode) {
    Dispatcher ui;
    AsyncCompletion<int> a;
    auto op = Twice(a.Operation());
    a.Fail(hresult_error(hr::file_not_found));
    EXPECT_EQ(op.Status(), AsyncStatus::Error);
    EXPECT_EQ(op.ErrorCode(), hr::file_not_found);
    EXPECT_THROW(op.GetResults(), hresult_error);
}

TEST(Async, DroppedTaskThatFailsEndsOnlyItself) {
    Dispatcher ui;
    AsyncCompletion<int> a;
    { auto dropped = Throws(a.Operation()); }
    a.Complete(1); // the task fails after its handle is gone: nothing escapes
    SUCCEED();
}

namespace {

// A forgotten task's failure reaches the log whether it fails before it is handed over
// or afterwards, and whatever it throws.
struct ForgottenFailure {
    const char* name;
    // When true, the source completes before the task starts, so the task has already ended when
    // it is handed over.
    bool failsBeforeHandOver;
    std::function<void()> fail;
    // The exact text expected on stderr, line end included; empty means that nothing may be
    // written.
    std::string logged;
};

// googletest calls this to show the parameter; without it, it would print the raw bytes of the
// struct.
void PrintTo(ForgottenFailure const& c, std::ostream* out) {
    *out << c.name;
}

IAsyncAction ThrowsAfter(IAsyncOperation<int> source, std::function<void()> fail) {
    co_await source;
    fail();
}

} // namespace

class ForgottenTask : public testing::TestWithParam<ForgottenFailure> {};

TEST_P(ForgottenTask, FailureIsWrittenToTheLogUnderItsName) {
    Dispatcher ui;
    AsyncCompletion<int> source;
    if (GetParam().failsBeforeHandOver) {
        source.Complete(1);
    }
    auto task = ThrowsAfter(source.Operation(), GetParam().fail);
    // Capturing starts before the hand-over, since a task that has already failed may be reported
    // during it.
    testing::internal::CaptureStderr();
    FireAndForget(std::move(task), "the test's task");
    // For a task that had failed before the hand-over this is a second completion of the same
    // source, and it must change nothing.
    source.Complete(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().logged);
}

// The text after the colon is the message of what was thrown. An int carries no message, so that
// line ends with a full stop instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgottenTask,
    testing::Values(
        ForgottenFailure{"FailsLater", false, [] { throw hresult_error(hr::fail, u"stopped"); },
                         "warn: the test's task failed: stopped\n"},
        ForgottenFailure{"HadFailed", true, [] { throw hresult_error(hr::fail, u"stopped"); },
                         "warn: the test's task failed: stopped\n"},
        // Work the application's end cut short did not fail.
        ForgottenFailure{
            "LeftUndoneAtTheEnd", false,
            [] { throw hresult_error(hr::abort, u"The application is shutting down."); }, ""},
        ForgottenFailure{"StandardException", false, [] { throw std::runtime_error("broken"); },
                         "warn: the test's task failed: broken\n"},
        ForgottenFailure{"AnythingElse", false, [] { throw 42; },
                         "warn: the test's task failed.\n"},
        ForgottenFailure{"Succeeds", false, [] {}, ""}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(Async, ForgottenTaskRunsToItsEndWithNobodyHoldingIt) {
    Dispatcher ui;
    AsyncCompletion<int> a, b;
    std::vector<int> log;
    FireAndForget(Record(log, a.Operation(), b.Operation()), "recording");
    a.Complete(1);
    b.Complete(2);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(Async, WorkerResultResumesOnTheUiThread) {
    Dispatcher ui;
    const auto uiThread = std::this_thread::get_id();
    std::thread::id workerThread;
    auto op = RunOnWorker<int>([&] {
        workerThread = std::this_thread::get_id();
        return 7;
    });
    auto doubled = Twice(std::move(op));
    // Idle includes the worker: this returns once the job is done and its result delivered, so
    // `workerThread` can be read without a lock.
    ui.RunUntilIdle();
    EXPECT_NE(workerThread, uiThread);
    ASSERT_EQ(doubled.Status(), AsyncStatus::Completed);
    EXPECT_EQ(doubled.GetResults(), 14);
}

TEST(Async, WorkerFailureArrivesAsError) {
    Dispatcher ui;
    // The return type is spelled out because a body that just throws would be deduced to return
    // void.
    auto op = RunOnWorker<int>([]() -> int { throw hresult_error(hr::wrong_password); });
    ui.RunUntilIdle();
    EXPECT_EQ(op.ErrorCode(), hr::wrong_password);
}

TEST(Async, EveryQueuedItemWakesTheWakeHookFromTheThreadThatQueuedIt) {
    Dispatcher ui;
    // Atomic because the hook runs on whichever thread queues the item, here the UI thread,
    // `std::thread` and a worker.
    std::atomic<int> wakes{0};
    ui.SetWakeHook([&] { ++wakes; });
    ui.Post([] {});
    std::thread([&] { ui.Post([] {}); }).join();
    ui.RunInBackground([] {}, [] {});
    ui.RunUntilIdle();
    EXPECT_EQ(wakes, 3) << "two posts and one background completion";

    // Without a hook, posted items still run; they merely wake nobody, so the count stays at 3.
    ui.SetWakeHook(nullptr);
    ui.Post([] {});
    ui.RunUntilIdle();
    EXPECT_EQ(wakes, 3);
}
