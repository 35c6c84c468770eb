#include "ViewerHarness.h"
#include "platform/pdf/pdf_page.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

// The platform's work is held, so that each test decides what has been rendered when
// it acts: the first load has shown its page and reported completion, and the first
// render of its preview pass is waiting to run.
class OptionalWorkTest : public testing_support::ViewerHarness {
protected:
    OptionalWorkTest() {
        ui.HoldBackgroundWork(true);
        Update({{"path", Letters("long.pdf", 30).string()}});
        RunHeldWorkUntil(
            [this] { return !Messages().empty() && IsLoadComplete(Messages().back()); });
        previewRendersBefore = pdf::PdfPage::RenderCount();
    }

    static bool IsLoadComplete(std::string const& message) {
        return message.starts_with("loadComplete|");
    }

    // Releases held work in arrival order, running the UI thread after each, until
    // `done` holds or nothing is held.
    void RunHeldWorkUntil(std::function<bool()> const& done) {
        ui.RunUntilIdle();
        while (!done() && ui.HeldBackgroundWork() > 0) {
            ui.ReleaseBackgroundWork(0);
            ui.RunUntilIdle();
        }
    }
    void RunAllHeldWork() {
        RunHeldWorkUntil([] { return false; });
    }
    uint64_t RendersSince() const { return pdf::PdfPage::RenderCount() - previewRendersBefore; }

    uint64_t previewRendersBefore = 0;
};

TEST_F(OptionalWorkTest, ThePreviewPassRunsWhenNothingWaits) {
    RunAllHeldWork();
    EXPECT_EQ(RendersSince(), 28u) << "every page but the one shown and the one held";
}

TEST_F(OptionalWorkTest, ThePreviewPassGivesWayToAReloadAtOnce) {
    ASSERT_GT(ui.HeldBackgroundWork(), 0u);
    Update({{"path", Letters("short.pdf", 2).string()}});
    RunAllHeldWork();
    EXPECT_EQ(RendersSince(), 2u) << "the new document's page and its preview alone";
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|30", "loadComplete|30|612|792|",
                                   "pageChanged|1|2", "loadComplete|2|612|792|"}));
}

TEST_F(OptionalWorkTest, ThePreviewPassEndsWhenTheControlLeavesItsWindow) {
    window->Content(nullptr);
    RunAllHeldWork();
    EXPECT_EQ(RendersSince(), 0u);
}

TEST_F(OptionalWorkTest, ShutdownDropsHeldWorkAndEndsTheLoadSilently) {
    const auto before = Messages();
    std::weak_ptr<Vellum::VellumControl> weak = control;
    ui.BeginShutdown();
    ui.RunUntilIdle();
    EXPECT_EQ(ui.HeldBackgroundWork(), 0u);
    EXPECT_EQ(RendersSince(), 0u);
    EXPECT_EQ(Messages(), before) << "no error, no further event";
    EXPECT_EQ(inspect.Lock().SharedHolders(), 0u) << "the load has ended";

    // Nothing that was in flight keeps the control.
    window->Content(nullptr);
    inspect.control.reset();
    control.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
