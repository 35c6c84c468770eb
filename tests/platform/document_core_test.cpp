#include "pdf/document_core.h"
#include "pdf/render_priority.h"
#include "pdf_fixtures.h"
#include "platform/hresult.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

using platform::pdf::detail::DocumentCore;

namespace {

using Pixels = std::vector<uint8_t>;

Pixels Draw(DocumentCore& core, uint32_t index) {
    const platform::imaging::PixelSize size{61, 79};
    Pixels bgr(size_t{size.Width} * size.Height * 3, 255);
    fz_cookie cookie{};
    core.Render(index, size, {0, 0, 61, 79}, 0, bgr.data(), &cookie);
    return bgr;
}

class DocumentCoreTest : public testing::Test {
protected:
    void SetUp() override {
        // With a single opening allowed, a test that draws while it holds that opening on the same
        // thread would wait for itself.
        if (DocumentCore::MostOpenings() < 2) {
            GTEST_SKIP() << "one processor: a document is opened once";
        }
    }
    fixtures::PdfFixtures files_;
};

// The second opening is given the walk's corrected counts and the password, and finds
// each page by its number: the page it draws is the first opening's.
TEST_F(DocumentCoreTest, ARenderThatFindsTheDocumentBusyDrawsTheSamePageFromAnotherOpening) {
    const struct {
        const char* what;
        std::filesystem::path path;
        const char* password;
        uint32_t page;
        uint32_t other;
    } cases[] = {
        {"wrong inner /Count", files_.WrongInnerCount("count.pdf"), "", 6, 12},
        {"encrypted",
         files_.Document("secret.pdf",
                         std::vector<fixtures::PageShape>(3, {612, 792, 0, {}, false, 2}), "pw"),
         "pw", 1, 0},
    };
    for (auto const& c : cases) {
        const auto core = DocumentCore::Open(c.path.string(), c.password);
        const auto page = Draw(*core, c.page);
        // If the two pages looked alike, drawing the wrong one would go unnoticed below.
        ASSERT_NE(page, Draw(*core, c.other)) << c.what << ": the pages look different";
        {
            // Held to the end of this block, so the draw inside it has to come from another
            // opening.
            const auto held = core->Acquire();
            EXPECT_TRUE(held.IsFirst()) << c.what;
            EXPECT_EQ(Draw(*core, c.page), page) << c.what;
        }
        // The second opening is kept after its render is done.
        EXPECT_EQ(core->Openings(), 2u) << c.what;
        EXPECT_EQ(Draw(*core, c.page), page) << c.what;
    }
}

// A page parsed in one opening is drawn there again rather than parsed anew in another;
// while that opening is busy, another takes the page after a moment's wait.
TEST_F(DocumentCoreTest, APageIsDrawnAgainInTheOpeningThatKeepsItParsed) {
    const auto core = DocumentCore::Open(
        files_.Document("four.pdf", std::vector<fixtures::PageShape>(4)).string(), "");
    const auto page = Draw(*core, 2);
    {
        const auto first = core->Acquire();
        ASSERT_TRUE(first.IsFirst());
        // Both in the second opening; the second draw keeps the page parsed there.
        EXPECT_EQ(Draw(*core, 2), page);
        EXPECT_EQ(Draw(*core, 2), page);
    }
    ASSERT_EQ(core->Openings(), 2u);
    {
        const auto keeping = core->Acquire(2);
        EXPECT_FALSE(keeping.IsFirst()) << "the opening that keeps page 2 parsed";
        const auto other = core->Acquire(2);
        EXPECT_TRUE(other.IsFirst()) << "that one busy: the first, after a moment";
    }
    EXPECT_FALSE(core->Acquire(2).IsFirst());
    EXPECT_TRUE(core->Acquire(1).IsFirst()) << "a page parsed nowhere: the first free opening";
    EXPECT_EQ(Draw(*core, 2), page) << "drawn from the record";
}

TEST_F(DocumentCoreTest, AFileReplacedSinceItOpenedIsDrawnFromItsFirstOpeningAlone) {
    const auto path = files_.Document("a.pdf", {{612, 792}, {612, 792}});
    const auto core = DocumentCore::Open(path.string(), "");
    const auto page = Draw(*core, 1);
    // A different document now lies at the path, while the first opening goes on reading the old
    // one.
    std::filesystem::rename(files_.Document("b.pdf", {{400, 300}, {300, 400}, {}}), path);

    Pixels drawn;
    std::thread other;
    {
        const auto held = core->Acquire();
        // Drawn on a thread of its own, because the render cannot finish until `held` is released
        // at the end of this block.
        other = std::thread([&] { drawn = Draw(*core, 1); });
        // The render finds the only opening busy and the file another: it waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // MayOpenAgain turns false once the render has noticed the other file. The deadline turns
        // a render that does not notice into a failed check instead of an endless loop.
        while (core->MayOpenAgain() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(core->MayOpenAgain());
    }
    // Joining inside the block above would deadlock, with the render waiting for the hold and the
    // hold for the render.
    other.join();
    EXPECT_EQ(core->Openings(), 1u);
    EXPECT_EQ(drawn, page);
}

} // namespace

namespace {

class FirstPageLookTest : public testing::Test {
protected:
    fixtures::PdfFixtures files_;
};

} // namespace

// The first page found by the short path is the walk's first page: same size, same
// pixels, and the tree's claimed count beside it.
TEST_F(FirstPageLookTest, TheFirstPageFoundWithoutTheWalkDrawsAsTheWalkedDocumentsFirstPage) {
    fixtures::PageShape prose;
    prose.proseLines = 12;
    fixtures::PageShape turned = prose;
    turned.rotate = 90;
    turned.cropBox = std::array<float, 4>{20, 30, 500, 700};
    fixtures::PageShape inherited;
    inherited.inheritMediaBox = true;
    const struct {
        const char* what;
        std::filesystem::path path;
        const char* password;
        uint32_t pages;
    } cases[] = {
        {"plain", files_.Document("plain.pdf", {prose, {400, 300}, prose}), "", 3},
        {"turned and cropped", files_.Document("turned.pdf", {turned, prose}), "", 2},
        {"inherited box", files_.Document("inherited.pdf", {inherited, inherited}), "", 2},
        {"encrypted", files_.Document("secret.pdf", {prose, prose}, "pw"), "pw", 2},
        {"one page", files_.Document("one.pdf", {prose}), "", 1},
    };
    for (auto const& c : cases) {
        uint32_t claimed = 0;
        const auto look = DocumentCore::OpenFirstPage(c.path.string(), c.password, claimed);
        ASSERT_NE(look, nullptr) << c.what;
        const auto walked = DocumentCore::Open(c.path.string(), c.password);
        EXPECT_EQ(claimed, c.pages) << c.what;
        EXPECT_EQ(look->PageCount(), 1u) << c.what;
        EXPECT_EQ(look->PageSize(0).Width, walked->PageSize(0).Width) << c.what;
        EXPECT_EQ(look->PageSize(0).Height, walked->PageSize(0).Height) << c.what;
        EXPECT_EQ(Draw(*look, 0), Draw(*walked, 0)) << c.what;
        EXPECT_FALSE(look->MayOpenAgain()) << c.what;
    }
}

// Where the tree's counts would lead the engine to another page, or lead nowhere, there
// is no look: the load's walk alone decides.
TEST_F(FirstPageLookTest, NoLookWhereTheCountsDoNotLeadToTheFirstPage) {
    const struct {
        const char* what;
        std::filesystem::path path;
    } cases[] = {
        {"first node says it holds none", files_.WrongInnerCount("count.pdf")},
        {"tree leads to no page", files_.BrokenPageTree("broken.pdf")},
        {"no page", files_.Empty("empty.pdf")},
    };
    for (auto const& c : cases) {
        uint32_t claimed = 0;
        EXPECT_EQ(DocumentCore::OpenFirstPage(c.path.string(), "", claimed), nullptr) << c.what;
    }
}

TEST_F(FirstPageLookTest, TheLookFailsAsTheLoadDoesForAWrongPasswordOrAMissingFile) {
    uint32_t claimed = 0;
    const auto secret = files_.Document("secret.pdf", {{}, {}}, "pw");
    try {
        DocumentCore::OpenFirstPage(secret.string(), "nope", claimed);
        ADD_FAILURE() << "a wrong password opened the file";
    } catch (platform::hresult_error const& error) {
        EXPECT_EQ(error.code(), platform::hr::wrong_password);
    }
    EXPECT_THROW(DocumentCore::OpenFirstPage((files_.Dir() / "missing.pdf").string(), "", claimed),
                 platform::hresult_error);
}

// A walk asked to stop ends within a few dozen pages, with E_ABORT rather than a
// shorter document.
TEST_F(FirstPageLookTest, ACancelledWalkEndsWithAbort) {
    const auto path = files_.Document("long.pdf", std::vector<fixtures::PageShape>(300));
    const platform::CancellationSource cancel;
    cancel.Cancel();
    try {
        DocumentCore::Open(path.string(), "", cancel.Token());
        ADD_FAILURE() << "the cancelled walk built the whole document";
    } catch (platform::hresult_error const& error) {
        EXPECT_EQ(error.code(), platform::hr::abort);
    }
    EXPECT_EQ(
        DocumentCore::Open(path.string(), "", platform::CancellationSource().Token())->PageCount(),
        300u);
}

// A walk gives way to a render in progress until it has ended, and never waits for
// longer than it was told.
TEST(RenderPriority, AWalkGivesWayToARenderInProgress) {
    using platform::pdf::detail::GiveWayToRenders;
    using platform::pdf::detail::RenderInProgress;
    const auto start = std::chrono::steady_clock::now();
    GiveWayToRenders(std::chrono::seconds(30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "no render";

    std::atomic<bool> renderEnded{false};
    std::atomic<bool> sawEnd{false};
    {
        std::optional<RenderInProgress> render(std::in_place);
        std::thread walk([&] {
            GiveWayToRenders(std::chrono::seconds(30));
            sawEnd = renderEnded.load();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        renderEnded = true;
        render.reset();
        walk.join();
    }
    EXPECT_TRUE(sawEnd);

    const RenderInProgress endless;
    const auto waited = std::chrono::steady_clock::now();
    GiveWayToRenders(std::chrono::milliseconds(10));
    EXPECT_GE(std::chrono::steady_clock::now() - waited, std::chrono::milliseconds(10));
}
