// What a reader navigates by and searches in: a document's outline, a page's links and
// its text, read from documents the fixtures write, with hostile ones among them.
#include "await_operation.h"
#include "pdf_fixtures.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_page.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using platform::pdf::PdfDestination;
using platform::pdf::PdfDocument;
using platform::pdf::PdfOutlineItem;
using platform::storage::StorageFile;
using testing_support::Await;

namespace {

// The path is taken by value, so the coroutine has its own copy; a reference could dangle once the
// coroutine is suspended.
IAsyncOperation<std::shared_ptr<PdfDocument>> Open(std::filesystem::path path) {
    auto file = co_await StorageFile::GetFileFromPathAsync(to_hstring(path.string()));
    co_return co_await PdfDocument::LoadFromFileWithPasswordAsync(file, u"");
}

class PdfNavigationTest : public testing::Test {
protected:
    std::shared_ptr<PdfDocument> OpenDocument(std::filesystem::path const& path) {
        return Await(ui_, Open(path));
    }

    Dispatcher ui_;
    fixtures::PdfFixtures files_;
};

// The outline as lines of "depth title page", page 0 where an entry leads nowhere in the
// document.
std::vector<std::string> Lines(std::vector<PdfOutlineItem> const& items, int depth = 0) {
    std::vector<std::string> lines;
    for (auto const& item : items) {
        // Page indexes count from 0 and the lines from 1, which leaves 0 free for an entry without
        // a destination: index 4 at depth 2 gives "2 Section 2.1 5".
        lines.push_back(std::to_string(depth) + " " + item.title + " " +
                        std::to_string(item.destination ? item.destination->pageIndex + 1 : 0));
        // The entry's own line is already in, so children follow their parent in the order a
        // reader sees them. The recursion has no limit of its own and relies on the outline being
        // finite.
        for (auto& line : Lines(item.children, depth + 1)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

TEST_F(PdfNavigationTest, TheOutlineIsATreeOfTitlesAndTheirPlaces) {
    auto document = OpenDocument(files_.WithOutline("outline.pdf"));
    const auto outline = Await(ui_, document->GetOutlineAsync());
    EXPECT_EQ(Lines(outline), (std::vector<std::string>{
                                  "0 Introduction 1",
                                  "0 Part One 2",
                                  "1 Chapter 1 3",
                                  "1 Chapter 2 4",
                                  "2 Section 2.1 5",
                                  "0 Résumé – ﬁnal 5",
                                  "0 Nowhere 0",
                                  "0 External 0",
                              }));
    // Five of the eight lines are at depth 0; the other three hang below Part One.
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[0].destination, (PdfDestination{0, 0.0, 0.0}));
    EXPECT_EQ(outline[1].children[1].children[0].destination, (PdfDestination{4, 0.0, 392.0}));
    // Both of the last two entries show page 0 in the lines. The URI tells them apart: External
    // leads out of the document, Nowhere leads to nothing.
    EXPECT_EQ(outline[4].uri, "https://example.com/outline");
    EXPECT_TRUE(outline[3].uri.empty());

    // A document without an outline gives an empty list, not a failure.
    auto plain = OpenDocument(files_.Document("plain.pdf", {{}}));
    EXPECT_TRUE(Await(ui_, plain->GetOutlineAsync()).empty());
}

TEST_F(PdfNavigationTest, AnOutlineThatLoopsOrNeverEndsIsCutShort) {
    auto document = OpenDocument(files_.WithCyclicOutline("cyclic.pdf"));
    const auto outline = Await(ui_, document->GetOutlineAsync());
    const auto lines = Lines(outline);
    // Each entry once: the loops end where they would come back.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"0 Loop parent 1", "1 Loop child 2", "0 Own child 2",
                                        "0 Depth 1 1"}));
    // The chain of 5,000 stops at the depth limit.
    EXPECT_EQ(lines.size(), 3u + 64u);
    // Three entries come before the chain, whose first entry, "Depth 1", is at depth 0; its 64th
    // is therefore at depth 63, and the total is 3 + 64 = 67.
    EXPECT_EQ(lines.back(), "63 Depth 64 1");
}

TEST_F(PdfNavigationTest, EachLinkLeadsToItsPlaceOrNamesItsUri) {
    auto document = OpenDocument(files_.WithLinks("links.pdf"));
    const auto links = Await(ui_, document->GetPage(0)->GetLinksAsync());
    // By the top of each link's area (top-left coordinates), as the fixture places them.
    struct Case {
        double top;
        // Empty for a link that leads out of the document. Within a destination each coordinate
        // can be missing by itself: /FitH gives only a height, /Fit neither.
        std::optional<PdfDestination> destination;
        std::string uri;
    };
    const Case cases[] = {
        {82, PdfDestination{2, 100.0, 292.0}, ""},                // /XYZ 100 500
        {132, PdfDestination{1, std::nullopt, 492.0}, ""},        // /FitH 300
        {182, PdfDestination{3, std::nullopt, std::nullopt}, ""}, // /Fit
        {232, PdfDestination{1, 0.0, 92.0}, ""},                  // a named destination
        {282, PdfDestination{2, 50.0, 592.0}, ""},                // a GoTo action to /FitR
        {332, std::nullopt, "https://example.com/manual"},
        {382, std::nullopt, "mailto:someone@example.com"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE("the link at " + std::to_string(c.top));
        // Exact comparison works here because the tops are whole numbers, and as they differ, each
        // finds its own link.
        auto found = std::find_if(links.begin(), links.end(),
                                  [&](auto const& link) { return link.bounds.Y == c.top; });
        ASSERT_NE(found, links.end());
        EXPECT_EQ(found->bounds, (ui::Rect{50, c.top, 200, 30}));
        // PDF measures heights up from the bottom of the page, the destination down from the top:
        // on a page 792 high, /XYZ 100 500 becomes 792 - 500 = 292 and /FitH 300 becomes 492.
        EXPECT_EQ(found->destination, c.destination);
        EXPECT_EQ(found->uri, c.uri);
    }
    // A destination past the last page leads nowhere, and is no link at all.
    EXPECT_TRUE(std::none_of(links.begin(), links.end(),
                             [](auto const& link) { return link.bounds.Y == 432; }));
    EXPECT_TRUE(Await(ui_, document->GetPage(1)->GetLinksAsync()).empty());
}

TEST_F(PdfNavigationTest, APagesTextComesInReadingOrderWithTheBoxOfEachCharacter) {
    auto document = OpenDocument(files_.WithText("text.pdf", {{"Hé ﬁne", "two"}, {}}));
    const auto text = Await(ui_, document->GetPage(0)->GetTextAsync());
    // The fixture writes the ligature ﬁ as one character and the page's text gives it back as f
    // and i, so that a search for "fine" can match. Outline titles keep the ligature, as the first
    // test shows.
    EXPECT_EQ(text.text, U"Hé fine\ntwo\n");
    // Line ends have boxes too, and the text is UTF-32, so one index serves both: the first line
    // takes 0 to 7 with its line end, and 8 is the t of "two".
    ASSERT_EQ(text.boxes.size(), text.text.size());
    EXPECT_NEAR(text.boxes[0].X, 72, 1e-3);
    EXPECT_NEAR(text.boxes[0].Y, 59.1, 1e-3);
    EXPECT_NEAR(text.boxes[0].Width, 8.664, 1e-3);
    EXPECT_NEAR(text.boxes[0].Height, 16.488, 1e-3);
    // The next line is 16 points lower.
    EXPECT_NEAR(text.boxes[8].Y, 59.1 + 16, 1e-3);
    // A page without text succeeds with an empty result.
    EXPECT_TRUE(Await(ui_, document->GetPage(1)->GetTextAsync()).text.empty());
}

TEST_F(PdfNavigationTest, TextNoLongerWantedIsNotRead) {
    auto document = OpenDocument(files_.WithText("text.pdf", {{"words"}}));
    CancellationSource cancel;
    // Cancelled before the text is asked for, so the outcome does not depend on timing. The
    // document was opened without this token, so the abort can only come from reading the text.
    cancel.Cancel();
    const auto failure =
        testing_support::AwaitFailure(ui_, document->GetPage(0)->GetTextAsync(cancel.Token()));
    EXPECT_EQ(failure.code(), hr::abort);
}

} // namespace
