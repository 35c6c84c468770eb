/*
 * Raises events whose handlers record their calls, in a list or a counter, and compares that
 * record with the expected order or number. Most cases change the event from inside one of its own
 * handlers: they remove, add, raise again or destroy it in mid-raise. Handlers capture the test's
 * locals by reference, so those locals must stay alive through the last raise.
 */
#include "platform/event.h"
#include "platform/hresult.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Calls = std::vector<std::string>;

TEST(Event, HandlersRunInTheOrderAddedAndAFailingOneIsLoggedWithoutStoppingTheOthers) {
    event<int> raised;
    Calls calls;
    // Built by appending rather than "a" + ...: GCC 12 at -O3 warns falsely about that form.
    raised.add([&](int v) { calls.push_back(std::string(1, 'a') += std::to_string(v)); });
    raised.add([](int) { throw hresult_error(hr::fail, u"the handler broke"); });
    raised.add([&](int v) { calls.push_back(std::string(1, 'c') += std::to_string(v)); });
    // An int carries no text, so its log line stops at "failed.", while the hresult_error above
    // adds its message after a colon.
    raised.add([](int) { throw 7; });
    raised.add([&](int v) { calls.push_back(std::string(1, 'e') += std::to_string(v)); });

    // Capture has to start before the raise, since the warnings are written to stderr while the
    // handlers run.
    testing::internal::CaptureStderr();
    raised(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warn: an event handler failed: the handler broke\n"
              "warn: an event handler failed.\n");
    EXPECT_EQ(calls, (Calls{"a1", "c1", "e1"}));
}

TEST(Event, HandlerRemovedDuringARaiseIsNotCalledAfterItsRemoval) {
    event<> raised;
    Calls calls;
    // Declared ahead of the handlers because the first one captures both by reference. It reads
    // them only during a raise, when both have been assigned.
    event_token self, later;
    self = raised.add([&] {
        calls.push_back("self");
        raised.remove(self);
        raised.remove(later);
    });
    later = raised.add([&] { calls.push_back("later"); });
    raised.add([&] { calls.push_back("last"); });

    raised();
    raised();
    // The first raise calls "self", which removes itself and "later", so only "last" follows. The
    // second raise finds "last" alone.
    EXPECT_EQ(calls, (Calls{"self", "last", "last"}));
    EXPECT_FALSE(raised.empty());
}

TEST(Event, HandlerAddedDuringARaiseRunsFromTheNextRaiseOn) {
    event<> raised;
    Calls calls;
    bool added = false;
    raised.add([&] {
        calls.push_back("first");
        // Without the flag, each raise would add another 64 handlers.
        if (!added) {
            added = true;
            // Enough additions to make any vector-like store move what it holds.
            for (int i = 0; i < 64; ++i) {
                // The index is captured by value, as the loop variable is gone when the handler
                // runs.
                raised.add([&calls, i] { calls.push_back("new" + std::to_string(i)); });
            }
        }
    });
    raised.add([&] { calls.push_back("second"); });

    raised();
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    calls.clear();
    raised();
    // Two original handlers and 64 new ones make 66, so the new ones fill positions 2 to 65 in the
    // order added.
    ASSERT_EQ(calls.size(), 66u);
    EXPECT_EQ(calls[2], "new0");
    EXPECT_EQ(calls[65], "new63");
}

TEST(Event, RemovalInANestedRaiseKeepsTheOuterRaiseInStep) {
    event<> raised;
    Calls calls;
    int depth = 0;
    event_token third;
    raised.add([&] {
        calls.push_back("1@" + std::to_string(depth));
        // Limits the nesting to one level; an unconditional raise here would recurse without end.
        if (depth == 0) {
            ++depth;
            raised();
            --depth;
        }
    });
    raised.add([&] {
        calls.push_back("2@" + std::to_string(depth));
        // Runs first in the nested raise, so the third handler is gone before either raise reaches
        // it. The outer raise then removes the same token again, which must do no harm.
        raised.remove(third);
    });
    third = raised.add([&] { calls.push_back("3@" + std::to_string(depth)); });
    raised.add([&] { calls.push_back("4@" + std::to_string(depth)); });

    raised();
    EXPECT_EQ(calls, (Calls{"1@0", "1@1", "2@1", "4@1", "2@0", "4@0"}));
}

TEST(Event, HandlerMayDestroyTheEventItIsCalledFrom) {
    auto raised = std::make_unique<event<>>();
    Calls calls;
    raised->add([&] {
        calls.push_back("destroys");
        // The event dies while its own call operator is running. The handler after this one must
        // still run, so a raise cannot rely on the event object once it has begun.
        raised.reset();
    });
    raised->add([&] { calls.push_back("after"); });

    (*raised)();
    EXPECT_EQ(calls, (Calls{"destroys", "after"}));
    EXPECT_EQ(raised, nullptr);
}

// A handler that counts the copies made of it.
struct CountsCopies {
    std::shared_ptr<int> copies;
    std::shared_ptr<int> calls;
    CountsCopies(std::shared_ptr<int> copies, std::shared_ptr<int> calls)
        : copies(std::move(copies)), calls(std::move(calls)) {}
    // Only copying counts; the defaulted move leaves the number alone. Both counters are shared,
    // so the test can read them from outside whichever instance the event holds.
    CountsCopies(CountsCopies const& other) : copies(other.copies), calls(other.calls) {
        ++*copies;
    }
    CountsCopies(CountsCopies&&) = default;
    void operator()() const { ++*calls; }
};

TEST(Event, RaisingCopiesNoHandler) {
    event<> raised;
    auto copies = std::make_shared<int>(0);
    auto calls = std::make_shared<int>(0);
    for (int i = 0; i < 3; ++i) {
        raised.add(CountsCopies(copies, calls));
    }
    // Adding may itself copy handlers, so the count is taken after the last add and only copies
    // made by raising can change it.
    const int copiesToAdd = *copies;

    for (int i = 0; i < 10; ++i) {
        raised();
    }
    EXPECT_EQ(*calls, 30);
    EXPECT_EQ(*copies, copiesToAdd);
}

} // namespace
