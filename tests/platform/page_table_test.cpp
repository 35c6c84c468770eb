// The page-tree walk split between two openings finds what one opening finds, and where
// the other opening's share cannot be used, the walk reads it itself.

#include "pdf/engine.h"
#include "pdf/page_table.h"
#include "pdf_fixtures.h"
#include "platform/hresult.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::pdf::detail::EngineContext;
using platform::pdf::detail::NewEngineContext;
using platform::pdf::detail::PageTable;

namespace {

// A file opened in a context of its own.
struct Opened {
    explicit Opened(std::filesystem::path const& path) : ctx(NewEngineContext(size_t{64} << 20)) {
        doc = pdf_open_document(ctx.get(), path.c_str());
    }
    // The table and the document are dropped through the context, so both must go in this body,
    // before the member ctx is destroyed. Where Walk was not called, or threw, the table dropped
    // is the empty one.
    ~Opened() {
        table.Drop(ctx.get());
        pdf_drop_document(ctx.get(), doc);
    }
    // Without an argument the walk gets an empty ShareWalk and this opening reads the whole tree.
    // The result refers to the member, so it lasts only as long as this Opened.
    PageTable& Walk(PageTable::ShareWalk const& other = {}) {
        table = PageTable::Walk(ctx.get(), doc, {}, other);
        return table;
    }
    EngineContext ctx;
    pdf_document* doc = nullptr;
    PageTable table;
};

// Sizes are asserted first, so that the loops never index past the shorter table. Inner nodes are
// compared too: a wrong count there could go unseen in a list of pages that is right.
void ExpectSameTable(PageTable const& actual, PageTable const& expected, const char* what) {
    ASSERT_EQ(actual.pages.size(), expected.pages.size()) << what;
    for (size_t i = 0; i < actual.pages.size(); ++i) {
        EXPECT_EQ(actual.pages[i].number, expected.pages[i].number) << what << " page " << i;
        EXPECT_EQ(actual.pages[i].width, expected.pages[i].width) << what << " page " << i;
        EXPECT_EQ(actual.pages[i].height, expected.pages[i].height) << what << " page " << i;
    }
    ASSERT_EQ(actual.nodes.size(), expected.nodes.size()) << what;
    for (size_t i = 0; i < actual.nodes.size(); ++i) {
        EXPECT_EQ(actual.nodes[i].number, expected.nodes[i].number) << what << " node " << i;
        EXPECT_EQ(actual.nodes[i].count, expected.nodes[i].count) << what << " node " << i;
    }
}

class SplitWalkTest : public testing::Test {
protected:
    SplitWalkTest() {
        std::vector<fixtures::PageShape> shapes;
        for (int i = 0; i < 700; ++i) {
            // Sizes repeat every 15 pages, so a share joined at the wrong place shows: page 349 is
            // 400 × 792, page 350 is 400 × 300 and page 351 is 612 × 792.
            fixtures::PageShape shape{i % 3 == 0 ? 612.f : 400.f, i % 5 == 0 ? 300.f : 792.f};
            shape.links = 2;
            shapes.push_back(shape);
        }
        plain_ = files_.Document("plain.pdf", shapes);
        packed_ = files_.InObjectStreams("packed.pdf", plain_);
    }

    // The other opening's share, as the document's own load walks it.
    PageTable::ShareWalk Beside(int& firstKid) {
        // The caller's firstKid is held by reference and written only when the walk asks for a
        // share, so a 0 left in it means that no second opening was used. The variable must
        // outlive the walk.
        return [this, &firstKid](int kid) {
            firstKid = kid;
            Opened other(packed_);
            // The other opening closes on return, so the share must be usable without the context
            // and document it was read from.
            return PageTable::WalkShare(other.ctx.get(), other.doc, kid, {});
        };
    }

    fixtures::PdfFixtures files_;
    std::filesystem::path plain_;
    std::filesystem::path packed_;
};

} // namespace

TEST_F(SplitWalkTest, TwoOpeningsFindWhatOneFinds) {
    // Kept alive to the end of the test, since `expected` refers to the table inside it.
    Opened alone(packed_);
    auto const& expected = alone.Walk();
    ASSERT_EQ(expected.pages.size(), 700u);

    int firstKid = 0;
    Opened split(packed_);
    ExpectSameTable(split.Walk(Beside(firstKid)), expected, "split");
    EXPECT_GT(firstKid, 0) << "the walk was split";
    // The engine's own page lookup agrees with the table in the opening that walked it.
    for (int i : {0, 349, 350, 699}) {
        // The first and last page, and the two on either side of the middle of 700.
        pdf_obj* found = pdf_lookup_page_obj(split.ctx.get(), split.doc, i);
        EXPECT_EQ(pdf_to_num(split.ctx.get(), found), expected.pages[size_t(i)].number) << i;
    }
}

TEST_F(SplitWalkTest, WhereTheOtherShareCannotBeUsedTheWalkReadsItItself) {
    Opened alone(packed_);
    auto const& expected = alone.Walk();
    const struct {
        const char* what;
        PageTable::ShareWalk other;
    } cases[] = {
        {"the other opening fails",
         [](int) -> PageTable { throw platform::hresult_error(platform::hr::fail); }},
        {"a page known by no number",
         [this](int kid) {
             Opened other(packed_);
             auto share = PageTable::WalkShare(other.ctx.get(), other.doc, kid, {});
             // Object number 0 never names a usable object in a PDF. One such page among good ones
             // must turn the share away: were it used, the comparison would find 0 where the lone
             // walk has the page's real number.
             share.pages.front().number = 0;
             return share;
         }},
    };
    for (auto const& c : cases) {
        Opened split(packed_);
        ExpectSameTable(split.Walk(c.other), expected, c.what);
    }
}

TEST_F(SplitWalkTest, ACancelledShareCancelsTheWalk) {
    Opened split(packed_);
    try {
        // Unlike hr::fail above, which makes the walk read the share itself, hr::abort must come
        // out of Walk: the load was called off, and reading on would undo that.
        split.Walk([](int) -> PageTable { throw platform::hresult_error(platform::hr::abort); });
        ADD_FAILURE() << "the walk ended as if whole";
    } catch (platform::hresult_error const& error) {
        EXPECT_EQ(error.code(), platform::hr::abort);
    }
}

// Plain objects are read straight from the file: a second opening would cost more than it
// saves, and so would one for a short document.
TEST_F(SplitWalkTest, PlainObjectsAndShortDocumentsAreWalkedByOneOpening) {
    // Each path lacks one condition for a split: this one is in object streams but has 100 pages,
    // while plain_ has 700 pages but no object streams.
    const auto shortOne = files_.InObjectStreams(
        "short.pdf", files_.Document("short-plain.pdf", std::vector<fixtures::PageShape>(100)));
    for (auto const& path : {plain_, shortOne}) {
        int firstKid = 0;
        Opened opened(path);
        opened.Walk(Beside(firstKid));
        EXPECT_EQ(firstKid, 0) << path;
    }
}
