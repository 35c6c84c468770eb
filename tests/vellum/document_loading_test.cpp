/*
 * Drives whole document loads through the control and checks the events sent, the page records
 * built and the images shown. A load starts from a property update and finishes only as the UI
 * loop runs, so tests that call Update themselves follow it with RunUntilIdle before they look at
 * the result. Settings stay in force from one update to the next, which the reload tests depend
 * on. While a load runs it holds the viewer's lock exclusively, and later updates and commands
 * queue behind it.
 */
#include "ViewerHarness.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

class DocumentLoadingTest : public testing_support::ViewerHarness {};

TEST_F(DocumentLoadingTest, TwelvePagesReportThePageThenCompletion) {
    Load(Letters("twelve.pdf", 12));
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|12", "loadComplete|12|612|792|"}));
    ASSERT_EQ(inspect.Pages().size(), 12u);
    EXPECT_EQ(ShownPages().front(), "PDF Page 1");
    EXPECT_EQ(ShownPages().back(), "PDF Page 12");
    // A hold left on the lock after the load would keep later updates waiting, so both kinds must
    // be gone.
    EXPECT_FALSE(inspect.Lock().HeldExclusively());
    EXPECT_EQ(inspect.Lock().SharedHolders(), 0u);
}

TEST_F(DocumentLoadingTest, FirstPageSizeIsTruncatedInTheCompletion) {
    // Rounding would give 613 and 793; the message must carry 612 and 792. The second page has the
    // default size and plays no part in the completion.
    Load(files.Document("odd.pdf", {{612.9f, 792.5f}, {}}));
    EXPECT_EQ(Messages().back(), "loadComplete|2|612|792|");
}

// A reload takes the settings the script has given, in this update or before it, and the
// reload defaults for the ones it never gave; it fits the first page.
TEST_F(DocumentLoadingTest, ReloadTakesTheSettingsInForceElseDefaultsAndFitsTheFirstPage) {
    Load(Letters("a.pdf", 3));
    // The fitted scale checked below, about 0.739, is less than this minimum of 1.0, so the fit on
    // load is not clamped to the scale limits.
    EXPECT_EQ(inspect.MinScale(), 1.0);
    EXPECT_EQ(inspect.MaxScale(), 3.0);
    EXPECT_EQ(inspect.Spacing(), 10);
    // Fit page (policy 2) in 800 × 600: the height quotient 600 / 812 is the smaller.
    EXPECT_DOUBLE_EQ(inspect.Scale(), 600.0 / (792 + 20));

    // No load is asked for here: the values are only stored, and the next load has to pick them
    // up. Spacing 4 then takes 8 from the fit, giving 600 / 800 = 0.75.
    Update({{"minScale", 0.7}, {"spacing", 4}});
    Load(Letters("b.pdf", 3));
    EXPECT_EQ(inspect.MinScale(), 0.7);
    EXPECT_EQ(inspect.MaxScale(), 3.0);
    EXPECT_EQ(inspect.Spacing(), 4);
    EXPECT_DOUBLE_EQ(inspect.Scale(), 600.0 / (792 + 8));
}

// React sends only what changed: an update that reloads keeps whatever it does not carry,
// the document and the reader's place among it.
TEST_F(DocumentLoadingTest, AnUpdateThatReloadsKeepsWhatItDoesNotCarry) {
    Load(files.Document("locked.pdf", {{}, {}, {}}, "secret"), {{"fitPolicy", 0}});
    EXPECT_EQ(Messages().back(), "error|Password required or incorrect password.");
    // Only the password is sent, so the reload must reuse the path and the fit policy from the
    // failed load.
    Update({{"password", "secret"}});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages().back(), "loadComplete|3|612|792|");
    EXPECT_EQ(inspect.Pages().size(), 3u);
    // Still fitted to the width (policy 0): 800 less two spacings across 612.
    EXPECT_DOUBLE_EQ(inspect.Scale(), 800.0 / (612 + 20));

    Update({{"page", 2}});
    ui.RunUntilIdle();
    // Clearing here leaves only what the paging update causes. It is a full reload, so completion
    // is reported again, yet the page stays at 2 instead of returning to 1.
    events->events.clear();
    Update({{"enablePaging", true}});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), (Strings{"pageChanged|2|3", "loadComplete|3|612|792|"}));
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 2"});
    EXPECT_DOUBLE_EQ(inspect.Scale(), 800.0 / (612 + 20));

    // Another document opens at its first page.
    events->events.clear();
    Load(Letters("other.pdf", 4));
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|4", "loadComplete|4|612|792|"}));
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 1"});
}

TEST_F(DocumentLoadingTest, FailuresSendTheirTextsAndKeepThePreviousDocument) {
    Load(Letters("shown.pdf", 2));
    const auto encrypted = files.Document("locked.pdf", {{}, {}, {}}, "secret");
    // The cases run in turn on one control, with the two-page document loaded above as the one
    // that must survive each of them.
    struct Case {
        JSValueObject props;
        std::string message;
    };
    const Case cases[] = {
        {{{"path", encrypted.string()}}, "error|Password required or incorrect password."},
        {{{"path", encrypted.string()}, {"password", "wrong"}},
         "error|Password required or incorrect password."},
        {{{"path", files.NotAPdf("text.pdf").string()}}, "error|Document is not a valid PDF."},
        {{{"path", files.BrokenPageTree("broken.pdf").string()}},
         "error|Document is not a valid PDF."},
        {{{"path", (files.Dir() / "missing.pdf").string()}},
         "error|The system cannot find the file specified."},
        {{{"path", (files.Dir() / "no-such-dir" / "x.pdf").string()}},
         "error|The system cannot find the path specified."},
        {{{"path", "relative/file.pdf"}},
         "error|'relative/file.pdf' is not a valid document path."},
        {{{"path", ""}, {"password", "only a password"}}, "error|No document path was given."},
        {{{"path", "ms-appx:///../outside.pdf"}},
         "error|The URI 'ms-appx:///../outside.pdf' names no file inside the application package."},
    };
    for (auto const& c : cases) {
        events->events.clear();
        Update(c.props);
        ui.RunUntilIdle();
        // Comparing the whole list shows that a failed load sends its error and nothing else,
        // neither a page change nor a completion.
        EXPECT_EQ(Messages(), Strings{c.message});
        EXPECT_EQ(inspect.Pages().size(), 2u) << c.message;
        EXPECT_EQ(ShownPages(), (Strings{"PDF Page 1", "PDF Page 2"})) << c.message;
        // The failure path has to release the lock too, or the next case would never start its
        // load.
        EXPECT_FALSE(inspect.Lock().HeldExclusively());
    }
}

TEST_F(DocumentLoadingTest, RightPasswordOpens) {
    Load(files.Document("locked.pdf", {{}, {}, {}}, "secret"), {{"password", "secret"}});
    EXPECT_EQ(Messages().back(), "loadComplete|3|612|792|");
}

TEST_F(DocumentLoadingTest, SinglePageBuildsOneRecord) {
    Load(Letters("twelve.pdf", 12), {{"singlePage", true}});
    // The page count in both messages is the number of records built, not the 12 pages of the
    // file.
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|1", "loadComplete|1|612|792|"}));
    EXPECT_EQ(inspect.Pages().size(), 1u);
}

TEST_F(DocumentLoadingTest, RightToLeftReversesTheDisplayButNotTheNames) {
    Load(Letters("three.pdf", 3), {{"enableRTL", true}});
    EXPECT_EQ(ShownPages(), (Strings{"PDF Page 3", "PDF Page 2", "PDF Page 1"}));
    // Records stay in document order whatever the direction; only the slots are reversed, so index
    // 2 holds the top position 0.
    EXPECT_EQ(inspect.Pages()[2].top, 0) << "the last page's slot comes first";
    EXPECT_GT(inspect.Pages()[0].top, inspect.Pages()[1].top);
}

TEST_F(DocumentLoadingTest, PagingShowsOnlyTheCurrentPage) {
    Load(Letters("ten.pdf", 10), {{"enablePaging", true}, {"page", 4}});
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 4"});
    EXPECT_EQ(Messages(), (Strings{"pageChanged|4|10", "loadComplete|10|612|792|"}));
}

TEST_F(DocumentLoadingTest, PagingPastTheEndShowsNothingAndReportsNoPage) {
    Load(Letters("ten.pdf", 10), {{"enablePaging", true}, {"page", 20}});
    EXPECT_TRUE(ShownPages().empty());
    // A page past the end is not pulled back to the last one. No page change is sent, but the load
    // still completes with its count of 10.
    EXPECT_EQ(Messages(), Strings{"loadComplete|10|612|792|"});
}

TEST_F(DocumentLoadingTest, NegativePageBecomesTheFirst) {
    Load(Letters("ten.pdf", 10), {{"enablePaging", true}, {"page", -3}});
    // CurrentPage counts from 0 while the page property and the messages count from 1, so -3 is
    // corrected to index 0 and reported as page 1.
    EXPECT_EQ(inspect.CurrentPage(), 0);
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 1"}) << "going to the corrected page shows it";
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|10", "loadComplete|10|612|792|"}));
}

TEST_F(DocumentLoadingTest, EmptyDocumentCompletesWithZeros) {
    Load(files.Empty("empty.pdf"), {{"scale", 2.0}});
    // With no first page there is nothing to report as current, so completion comes alone, with
    // zeros for the sizes.
    EXPECT_EQ(Messages(), Strings{"loadComplete|0|0|0|"});
    EXPECT_EQ(inspect.Scale(), 1.0) << "the fit step sets 1.0 for a document without pages";
}

TEST_F(DocumentLoadingTest, PagesSmallerThanAPixelRenderToOnePixelAndTheLoadCompletes) {
    Load(Letters("three.pdf", 3), {{"scale", 0.001}, {"fitPolicy", 3}});
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|3", "loadComplete|3|612|792|"}));
    for (auto const& page : inspect.Pages()) {
        ASSERT_TRUE(page.image->Source());
        // 612 × 0.001 is 0.612, which truncates to 0; the bitmap size needs a floor of one pixel
        // for the render to succeed.
        EXPECT_EQ(page.image->Source()->PixelWidth(), 1u);
        EXPECT_EQ(page.image->Source()->PixelHeight(), 1u);
    }
}

TEST_F(DocumentLoadingTest, PreviewPassRendersTheOtherPagesAtMostAtHalfScale) {
    struct Case {
        double scale;
        double preview;
    };
    // The current page is rendered at full scale first; pages far from the view keep
    // their previews (the view's own tracking renders those around it at full scale).
    for (auto c : {Case{1.0, 0.5}, Case{0.3, 0.3}}) {
        Load(Letters("twenty.pdf", 20), {{"scale", c.scale}, {"fitPolicy", -1}});
        auto const& pages = inspect.Pages();
        ASSERT_EQ(pages.size(), 20u);
        EXPECT_EQ(pages[0].RenderScale(), c.scale);
        // Starting at index 10 leaves out the pages near the view, which may already have been
        // rendered at full scale.
        for (size_t i = 10; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].RenderScale(), c.preview) << "page " << i << " at " << c.scale;
            ASSERT_TRUE(pages[i].image->Source());
            EXPECT_EQ(pages[i].image->Source()->PixelWidth(), uint32_t(612 * c.preview));
        }
        Update({{"path", ""}}); // the next case loads the same path again
        ui.RunUntilIdle();
    }
}

TEST_F(DocumentLoadingTest, DroppedControlFinishesItsLoadAndGoesAway) {
    std::weak_ptr<Vellum::VellumControl> weak = control;
    Update({{"path", Letters("two.pdf", 2).string()}});
    // The window's content, the inspector and the fixture each hold the control. All three must
    // let go before the weak pointer can show that the load alone keeps it alive.
    window->Content(nullptr);
    inspect.control.reset();
    control.reset();
    EXPECT_FALSE(weak.expired()) << "the load keeps its control alive";
    ui.RunUntilIdle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Messages().back(), "loadComplete|2|612|792|");
}

TEST_F(DocumentLoadingTest, UpdatesDuringALoadWaitForItAndKeepTheirOrder) {
    Update({{"path", Letters("five.pdf", 5).string()}});
    // The lock is taken inside Update itself, before the UI loop runs, so the two calls below are
    // sure to find it held.
    EXPECT_TRUE(inspect.Lock().HeldExclusively());
    Update({{"page", 3}});
    Command(u"setPage", JSValueArray{5});
    ui.RunUntilIdle();
    // "setPage" scrolls without changing the current page; once the view settles
    // there, the tracking finds page 5 and reports it as the new current page.
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|5", "loadComplete|5|612|792|", "pageChanged|3|5",
                                   "pageChanged|5|5", "pageChanged|5|5"}));
    EXPECT_EQ(inspect.CurrentPage(), 4);
}

} // namespace
