// Finding a text in the whole document: what the script hears, which match is current,
// and the marks over the pages.
#include "ViewerHarness.h"
#include "platform/ui/compositor.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

// Five pages: "fox" twice on page 1, once on page 3 (as "Fox") and once on page 5;
// page 4 has no text at all.
class FindTest : public testing_support::ViewerHarness {
protected:
    std::filesystem::path Document() const {
        return files.WithText("find.pdf", {{"The quick fox", "a fox again"},
                                           {"nothing here"},
                                           {"Fox at noon"},
                                           {},
                                           {"ﬁnal café fox"}});
    }

    void Find(std::string const& text, JSValueObject options = {}) {
        Command(u"find", JSValueArray{text, std::move(options)});
    }

    void Run(platform::hstring const& command) {
        Command(command, JSValueArray{});
        ui.RunUntilIdle();
    }

    Strings Only(std::string const& kind) const {
        Strings found;
        for (auto const& message : Messages()) {
            if (message.rfind(kind + "|", 0) == 0) {
                found.push_back(message);
            }
        }
        return found;
    }

    std::vector<ui::ImageMark> const& Marks(size_t page) const {
        return inspect.Pages()[page].image->Marks();
    }

    // Whether the point (x, y) of a page, in its own points, is in the view.
    bool InView(size_t page, double x, double y) const {
        auto const& info = inspect.Pages()[page];
        const auto image = ui::WindowToLocal(*info.image, {0, 0});
        const auto scroller = ui::WindowToLocal(*inspect.Scroller(), {0, 0});
        const double vx = x * info.layoutScale - image->X + scroller->X;
        const double vy = y * info.layoutScale - image->Y + scroller->Y;
        return vx >= 0 && vy >= 0 && vx < inspect.Scroller()->ViewportWidth() &&
               vy < inspect.Scroller()->ViewportHeight();
    }
};

TEST_F(FindTest, EveryPageIsSearchedAndTheFirstMatchFromTheCurrentPageIsCurrent) {
    Load(Document(), {{"scale", 1.0}, {"fitPolicy", -1}});
    events->events.clear();
    Find("fox");
    ui.RunUntilIdle();
    EXPECT_EQ(Only("findCurrent"), Strings{"findCurrent|1|1"});
    EXPECT_EQ(Only("findComplete"), Strings{"findComplete|4"});
    EXPECT_EQ(Messages().back(), "findComplete|4");
    // Progress comes before the end, counting up.
    const auto progress = Only("findProgress");
    ASSERT_FALSE(progress.empty());
    EXPECT_LE(progress.size(), 5u);
    EXPECT_EQ(progress.front().rfind("findProgress|1|5|", 0), 0u) << progress.front();

    // Each match is marked over its word; the current one in a colour of its own.
    ASSERT_EQ(Marks(0).size(), 2u);
    EXPECT_NE(Marks(0)[0].color, Marks(0)[1].color);
    EXPECT_EQ(Marks(1).size(), 0u);
    EXPECT_EQ(Marks(2).size(), 1u);
    EXPECT_EQ(Marks(3).size(), 0u);
    EXPECT_EQ(Marks(4).size(), 1u);
    EXPECT_EQ(Marks(2)[0].color, Marks(0)[1].color);
    // "fox" on the first line: after "The quick " from x = 72, on the line whose box
    // runs from 59.1 to 75.588 points down a page 792 high.
    EXPECT_NEAR(Marks(0)[0].y * 792, 59.1, 1e-3);
    EXPECT_NEAR(Marks(0)[0].height * 792, 16.488, 1e-3);
    EXPECT_GT(Marks(0)[0].x * 612, 72 + 50);
}

TEST_F(FindTest, NextAndPreviousGoRoundInDocumentOrderAndBringTheMatchIntoView) {
    Load(Document(), {{"scale", 1.0}, {"fitPolicy", -1}});
    Find("fox");
    ui.RunUntilIdle();
    events->events.clear();
    const auto first = Marks(0)[0].color;
    for (auto const& expected :
         {"findCurrent|2|1", "findCurrent|3|3", "findCurrent|4|5", "findCurrent|1|1"}) {
        Run(u"findNext");
        EXPECT_EQ(Only("findCurrent").back(), expected);
    }
    Run(u"findPrevious");
    EXPECT_EQ(Only("findCurrent").back(), "findCurrent|4|5");
    EXPECT_TRUE(InView(4, 72 + 90, 70)) << "the match on page 5";
    EXPECT_EQ(Marks(4)[0].color, first);
    EXPECT_NE(Marks(0)[0].color, first) << "page 1's first match is no longer current";
}

TEST_F(FindTest, TheSearchStartsAtTheCurrentPage) {
    Load(Document(), {{"scale", 1.0}, {"fitPolicy", -1}, {"page", 3}});
    events->events.clear();
    Find("fox");
    ui.RunUntilIdle();
    // The match on page 3 stays current; the two on page 1, found after it as the
    // search goes round, number it anew.
    const auto current = Only("findCurrent");
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), "findCurrent|3|3");
    for (auto const& message : current) {
        EXPECT_EQ(message.substr(message.size() - 2), "|3") << message;
    }
    EXPECT_EQ(Only("findComplete"), Strings{"findComplete|4"});
}

TEST_F(FindTest, CaseAccentsLigaturesAndWholeWords) {
    Load(Document());
    struct Case {
        std::string text;
        JSValueObject options;
        std::string complete;
    };
    const Case cases[] = {
        {"FOX", {}, "findComplete|4"},
        {"Fox", {{"matchCase", true}}, "findComplete|1"},
        {"fi", {}, "findComplete|1"}, // the ligature "ﬁ" of "ﬁnal"
        {"ﬁnal", {}, "findComplete|1"},
        {"cafe", {}, "findComplete|1"},
        {"cafe", {{"matchCase", true}}, "findComplete|0"},
        {"fo", {{"wholeWord", true}}, "findComplete|0"},
        {"quick fox a", {}, "findComplete|1"}, // across a line break
        {"   ", {}, "findComplete|0"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        events->events.clear();
        Find(c.text, c.options);
        ui.RunUntilIdle();
        EXPECT_EQ(Only("findComplete"), Strings{c.complete});
    }
}

TEST_F(FindTest, ANewFindOrAnotherDocumentEndsTheSearchRunning) {
    Load(Document());
    const auto releaseAll = [this] {
        while (ui.HeldBackgroundWork() > 0) {
            ui.ReleaseBackgroundWork(0);
            ui.RunUntilIdle();
        }
    };
    events->events.clear();
    ui.HoldBackgroundWork(true);
    Find("fox");
    ui.RunUntilIdle();
    Find("quick");
    ui.RunUntilIdle();
    releaseAll();
    ui.HoldBackgroundWork(false);
    EXPECT_EQ(Only("findComplete"), Strings{"findComplete|1"});
    EXPECT_EQ(Marks(0).size(), 1u);
    EXPECT_EQ(Marks(4).size(), 0u);

    events->events.clear();
    ui.HoldBackgroundWork(true);
    Find("fox");
    ui.RunUntilIdle();
    Update({{"path", Letters("other.pdf", 2).string()}});
    ui.RunUntilIdle();
    releaseAll();
    ui.HoldBackgroundWork(false);
    ui.RunUntilIdle();
    EXPECT_EQ(Only("findComplete"), Strings{});
    EXPECT_EQ(Only("loadComplete"), Strings{"loadComplete|2|612|792|"});
}

TEST_F(FindTest, ClearRemovesTheMarksAndNothingIsCurrent) {
    Load(Document());
    Find("fox");
    ui.RunUntilIdle();
    Run(u"findClear");
    for (size_t page = 0; page < 5; ++page) {
        EXPECT_TRUE(Marks(page).empty()) << "page " << page + 1;
    }
    events->events.clear();
    Run(u"findNext");
    EXPECT_EQ(Messages(), Strings{});
}

TEST_F(FindTest, APageWhoseTextCannotBeReadHasNoMatchesAndTheSearchGoesOn) {
    Load(files.WithUnreadableText("unreadable.pdf"));
    events->events.clear();
    Find("word");
    ui.RunUntilIdle();
    EXPECT_EQ(Only("findComplete"), Strings{"findComplete|2"});
    EXPECT_EQ(Marks(1).size(), 0u);
}

// The marks where the words are, in the window as drawn, at two zooms.
TEST_F(FindTest, AScreenshotShowsTheMatchMarkedOverItsWordAtEveryZoom) {
    Load(Document(), {{"scale", 1.0}, {"fitPolicy", -1}});
    Find("quick");
    ui.RunUntilIdle();
    ui::Compositor compositor;
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Update({{"scale", scale}});
        ui.RunUntilIdle();
        const auto frame = compositor.Render(*window);
        // The word's box on page 1, in the window; its middle is marked, and the point
        // a word's width to its left is not.
        auto const& mark = Marks(0).at(0);
        auto const& info = inspect.Pages()[0];
        const auto origin = ui::WindowToLocal(*info.image, {0, 0});
        const double x = (mark.x + mark.width / 2) * 612 * info.layoutScale - origin->X;
        const double y = (mark.y + mark.height * 0.85) * 792 * info.layoutScale - origin->Y;
        const auto pixel = [&](double px, double py) {
            const uint8_t* p = &frame.Bytes[size_t(py) * frame.Stride() + size_t(px) * 4];
            return ui::Color{255, p[2], p[1], p[0]};
        };
        // Below the letters' baseline, white paper under the current match's orange.
        EXPECT_EQ(pixel(x, y), (ui::Color{255, 255, 180, 105}));
        EXPECT_EQ(pixel(x - mark.width * 612 * info.layoutScale, y),
                  (ui::Color{255, 255, 255, 255}));
    }
}

TEST_F(FindTest, WithoutADocumentThereIsNothingToFind) {
    Find("fox");
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"findComplete|0"});
}

// On a page turned a quarter the marks turn with it: the page's right-going text runs
// down the shown page, its top edge on the right.
TEST_F(FindTest, MarksTurnWithThePage) {
    Load(Document(), {{"scale", 1.0}, {"fitPolicy", -1}});
    Find("quick");
    ui.RunUntilIdle();
    const auto flat = Marks(0).at(0);
    Update({{"rotation", 90}});
    ui.RunUntilIdle();
    const auto turned = Marks(0).at(0);
    EXPECT_FLOAT_EQ(turned.x, 1 - flat.y - flat.height);
    EXPECT_FLOAT_EQ(turned.y, flat.x);
    EXPECT_FLOAT_EQ(turned.width, flat.height);
    EXPECT_FLOAT_EQ(turned.height, flat.width);
    EXPECT_EQ(turned.color, flat.color);
}

} // namespace
