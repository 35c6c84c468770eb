// Following a page's links by tapping them, and asking for the document's outline.
#include "ViewerHarness.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

class LinksOutlineTest : public testing_support::ViewerHarness {
protected:
    void Tap(ui::Point at) {
        events->events.clear();
        window->PointerTapped(at);
        ui.RunUntilIdle();
    }

    // Where the view's top-left corner lies on the page, in the page's own points (negative
    // above or left of it).
    ui::Point ViewOnPage(size_t page) const {
        auto const& info = inspect.Pages()[page];
        const auto scroller = ui::WindowToLocal(*inspect.Scroller(), {0, 0});
        const auto image = ui::WindowToLocal(*info.image, {0, 0});
        return {float((image->X - scroller->X) / info.layoutScale),
                float((image->Y - scroller->Y) / info.layoutScale)};
    }
};

TEST_F(LinksOutlineTest, AnInternalLinkBringsTheNamedPointToTheTopOfTheView) {
    Load(files.WithLinks("links.pdf"), {{"scale", 1.0}, {"fitPolicy", -1}});
    // By the middle of each link's area on page 1, as the fixture places them; a
    // destination that names no point brings the top of its page.
    struct Case {
        double y;
        size_t page;
        double top;
    };
    const Case cases[] = {
        {97, 2, 292},  // /XYZ 100 500
        {147, 1, 492}, // /FitH 300
        {197, 3, 0},   // /Fit
        {247, 1, 92},  // a named destination
        {297, 2, 592}, // a GoTo action to /FitR
    };
    for (auto const& c : cases) {
        SCOPED_TRACE("the link at " + std::to_string(c.y));
        control->GoToPage(0);
        ui.RunUntilIdle();
        Tap(OnPage(0, 150, c.y));
        // As "setPage" does; the view's tracking may then report the page it settled on.
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages()[0], "pageChanged|" + std::to_string(c.page + 1) + "|4");
        EXPECT_NEAR(ViewOnPage(c.page).Y, c.top, 1e-3);
    }
}

TEST_F(LinksOutlineTest, AnExternalLinkIsTheScriptsAndATapElsewhereStaysATap) {
    Load(files.WithLinks("links.pdf"), {{"scale", 1.0}, {"fitPolicy", -1}});
    const double offset = inspect.Scroller()->VerticalOffset();
    Tap(OnPage(0, 150, 347));
    EXPECT_EQ(Messages(), Strings{"linkPressed|https://example.com/manual"});
    Tap(OnPage(0, 150, 397));
    EXPECT_EQ(Messages(), Strings{"linkPressed|mailto:someone@example.com"});
    EXPECT_EQ(inspect.Scroller()->VerticalOffset(), offset);

    // Beside the links, between two of them, and on a link past the last page.
    for (auto const point : {OnPage(0, 400, 300), OnPage(0, 150, 122), OnPage(0, 150, 447)}) {
        Tap(point);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].rfind("pageSingleTap|1|", 0), 0u) << Messages()[0];
    }
}

TEST_F(LinksOutlineTest, ThePointerIsAHandOverALinkAndAnArrowElsewhere) {
    Load(files.WithLinks("links.pdf"), {{"scale", 1.0}, {"fitPolicy", -1}});
    struct Case {
        ui::Point at;
        ui::CoreCursorType cursor;
    };
    const Case cases[] = {
        {OnPage(0, 150, 97), ui::CoreCursorType::Hand},   // an internal link
        {OnPage(0, 150, 347), ui::CoreCursorType::Hand},  // an outside one
        {OnPage(0, 400, 300), ui::CoreCursorType::Arrow}, // beside them
        {OnPage(0, 150, 122), ui::CoreCursorType::Arrow}, // between two
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.X) + ", " + std::to_string(c.at.Y));
        window->PointerMoved(c.at);
        ui.RunUntilIdle(); // the page's links, read once
        EXPECT_EQ(window->PointerCursor(), c.cursor);
    }
}

TEST_F(LinksOutlineTest, WithPagingALinkShowsItsPageAlone) {
    Load(files.WithLinks("links.pdf"), {{"scale", 1.0}, {"fitPolicy", -1}, {"enablePaging", true}});
    Tap(OnPage(0, 150, 247)); // the named destination: page 2, 92 points down
    EXPECT_EQ(Messages(), Strings{"pageChanged|2|4"});
    EXPECT_EQ(ShownPages(), Strings{"PDF Page 2"});
    EXPECT_NEAR(ViewOnPage(1).Y, 92, 1e-3);
}

TEST_F(LinksOutlineTest, GetOutlineAnswersWithTheTreeAsJson) {
    Command(u"getOutline", JSValueArray{});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"outline|[]"}) << "no document, no outline";

    Load(files.WithOutline("outline.pdf"));
    events->events.clear();
    Command(u"getOutline", JSValueArray{});
    ui.RunUntilIdle();
    const auto leaf = [](std::string const& title, int page) {
        return R"({"children":[],"page":)" + std::to_string(page) + R"(,"title":")" + title +
               R"("})";
    };
    EXPECT_EQ(Messages(),
              Strings{"outline|[" + leaf("Introduction", 1) + R"(,{"children":[)" +
                      leaf("Chapter 1", 3) + R"(,{"children":[)" + leaf("Section 2.1", 5) +
                      R"(],"page":4,"title":"Chapter 2"}],"page":2,"title":"Part One"},)" +
                      leaf("Résumé – ﬁnal", 5) + "," + leaf("Nowhere", 0) + "," +
                      leaf("External", 0) + "]"});

    Load(files.WithCyclicOutline("cyclic.pdf"));
    events->events.clear();
    Command(u"getOutline", JSValueArray{});
    ui.RunUntilIdle();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(R"(outline|[{"children":[)" + leaf("Loop child", 2), 0), 0u);
}

TEST_F(LinksOutlineTest, GetTitleAnswersWithTheDocumentsOwnTitle) {
    const auto titleOf = [this](std::filesystem::path const& path) {
        if (!path.empty()) {
            Load(path);
        }
        events->events.clear();
        Command(u"getTitle", JSValueArray{});
        ui.RunUntilIdle();
        return Messages();
    };
    EXPECT_EQ(titleOf({}), Strings{"title|"}) << "no document, no title";
    EXPECT_EQ(titleOf(files.WithOutline("outline.pdf")), Strings{"title|The Guide — ﬁnal"});
    EXPECT_EQ(titleOf(Letters("untitled.pdf", 1)), Strings{"title|"});
}

} // namespace
