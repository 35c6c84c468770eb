// Timers on the UI thread's dispatcher: work that comes due later, in due order.

#include "platform/dispatcher.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

using platform::Dispatcher;
using namespace std::chrono_literals;

TEST(DispatcherTimer, TimersRunOnceDueInTheOrderOfTheirDueTimes) {
    Dispatcher dispatcher;
    std::string ran;
    const auto now = Dispatcher::Clock::now();
    dispatcher.PostAt(now + 40ms, [&] { ran += "c"; });
    dispatcher.PostAt(now + 20ms, [&] { ran += "a"; });
    dispatcher.PostAt(now + 20ms, [&] { ran += "b"; }); // same time: in posting order
    dispatcher.Post([&] { ran += "-"; });
    // Not due yet: idle all the same.
    dispatcher.RunUntilIdle();
    EXPECT_EQ(ran, "-");
    ASSERT_TRUE(dispatcher.NextTimerDue());
    EXPECT_EQ(*dispatcher.NextTimerDue(), now + 20ms);
    ASSERT_TRUE(dispatcher.RunUntil([&] { return ran.size() == 4; }, 5s));
    EXPECT_EQ(ran, "-abc");
    EXPECT_GE(Dispatcher::Clock::now(), now + 40ms);
    EXPECT_FALSE(dispatcher.NextTimerDue());
}

TEST(DispatcherTimer, ACancelledTimerNeverRunsAndCancelsOnlyOnce) {
    Dispatcher dispatcher;
    bool ran = false;
    const auto timer = dispatcher.PostAt(Dispatcher::Clock::now() + 10ms, [&] { ran = true; });
    EXPECT_TRUE(dispatcher.CancelTimer(timer));
    EXPECT_FALSE(dispatcher.CancelTimer(timer));
    EXPECT_FALSE(dispatcher.RunOne(50ms));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(dispatcher.CancelTimer(12345));
}

TEST(DispatcherTimer, AWaitEndsWhenATimerPostedFromAnotherThreadComesDue) {
    Dispatcher dispatcher;
    bool ran = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        dispatcher.PostAt(Dispatcher::Clock::now() + 10ms, [&] { ran = true; });
    });
    // One wait, long enough for both: it ends at the timer, not at its own end.
    const auto start = Dispatcher::Clock::now();
    EXPECT_TRUE(dispatcher.RunOne(10s));
    EXPECT_TRUE(ran);
    EXPECT_LT(Dispatcher::Clock::now() - start, 5s);
    poster.join();
}
