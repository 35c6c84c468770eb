#include "ViewerHarness.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

class QueuedUpdatesTest : public testing_support::ViewerHarness {};

// A reload sent while a load runs waits behind it, and an update sent after the reload
// runs against the document the reload opens, however the two were queued.
TEST_F(QueuedUpdatesTest, AReloadQueuedBehindALoadKeepsItsPlace) {
    const auto a = Letters("a.pdf", 52).string();
    const auto b = Letters("b.pdf", 311).string();
    // "setPage" scrolls without changing the current page; the view's tracking then
    // finds page 5 and reports it once more.
    struct Case {
        const char* how;
        std::function<void()> goToPageFive;
        Strings afterTheReload;
    };
    const Case cases[] = {
        {"property",
         [this] {
             Update({{"page", 5}});
         },
         {"pageChanged|5|311"}},
        {"command",
         [this] { Command(u"setPage", JSValueArray{5}); },
         {"pageChanged|5|311", "pageChanged|5|311"}},
    };
    for (auto const& c : cases) {
        Update({{"path", ""}}); // each case starts from no document
        ui.RunUntilIdle();
        events->events.clear();
        Update({{"path", a}});
        Update({{"path", b}});
        c.goToPageFive();
        ui.RunUntilIdle();
        Strings expected{"pageChanged|1|52", "loadComplete|52|612|792|", "pageChanged|1|311",
                         "loadComplete|311|612|792|"};
        expected.insert(expected.end(), c.afterTheReload.begin(), c.afterTheReload.end());
        EXPECT_EQ(Messages(), expected) << c.how;
        EXPECT_EQ(inspect.Path(), b) << c.how;
        EXPECT_EQ(inspect.CurrentPage(), 4) << c.how;
    }
}

TEST_F(QueuedUpdatesTest, EachQueuedUpdateSeesTheStateTheOneBeforeLeft) {
    const auto a = Letters("a.pdf", 2).string();
    const auto b = Letters("b.pdf", 3).string();
    Update({{"path", a}});
    Update({{"path", b}});
    Update({{"path", a}});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(),
              (Strings{"pageChanged|1|2", "loadComplete|2|612|792|", "pageChanged|1|3",
                       "loadComplete|3|612|792|", "pageChanged|1|2", "loadComplete|2|612|792|"}));
    EXPECT_EQ(inspect.Path(), a);
    EXPECT_EQ(ShownPages(), (Strings{"PDF Page 1", "PDF Page 2"}));
}

} // namespace
