// How the pages are shown beyond their scale: turned by quarter turns, drawn dark, and
// fitted again to a view that changes size.
#include "ViewerHarness.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/imaging/invert_lightness.h"
#include "platform/pdf/pdf_page.h"
#include "platform/ui/compositor.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"

#include <cmath>
#include <functional>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;
using Vellum::PageTurn;

namespace {

TEST(PageTurnTest, PointsGoThereAndBackAndDegreesAreReadAsQuarterTurns) {
    const ui::Size page{612, 792};
    struct Case {
        uint32_t quarters;
        ui::Point shown; // where the page's point (100, 200) is shown
    };
    for (const Case c :
         {Case{0, {100, 200}}, Case{1, {592, 100}}, Case{2, {512, 592}}, Case{3, {200, 512}}}) {
        SCOPED_TRACE(c.quarters);
        const PageTurn turn{c.quarters};
        EXPECT_EQ(turn.ToShown(ui::Point{100, 200}, page), c.shown);
        EXPECT_EQ(turn.FromShown(c.shown, page), (ui::Point{100, 200}));
        const auto box = turn.ToShown(ui::Rect{100, 200, 10, 20}, page);
        EXPECT_EQ((ui::Size{box.Width, box.Height}), turn.Shown(ui::Size{10, 20}));
    }
    struct Degrees {
        double degrees;
        std::optional<uint32_t> quarters;
    };
    for (const Degrees d : {Degrees{0, 0}, Degrees{90, 1}, Degrees{270, 3}, Degrees{-90, 3},
                            Degrees{450, 1}, Degrees{-360, 0}, Degrees{45, std::nullopt},
                            Degrees{NAN, std::nullopt}, Degrees{INFINITY, std::nullopt}}) {
        SCOPED_TRACE(d.degrees);
        const auto turn = PageTurn::FromDegrees(d.degrees);
        EXPECT_EQ(turn ? std::optional(turn->quarters) : std::nullopt, d.quarters);
    }
}

class PageLookTest : public testing_support::ViewerHarness {
protected:
    // Whether the fixture's black square (the page's lower-left quarter) is the quarter
    // `quarter` of the page's bitmap: 0 top-left, 1 top-right, 2 bottom-left, 3
    // bottom-right.
    static bool BlackIn(imaging::PixelBuffer const& pixels, int quarter) {
        const uint32_t x = pixels.Width / 4 + (quarter % 2) * pixels.Width / 2;
        const uint32_t y = pixels.Height / 4 + (quarter / 2) * pixels.Height / 2;
        uint8_t const* p = &pixels.Bytes[size_t(y) * pixels.Stride() + size_t(x) * 4];
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }

    void Tap(ui::Point at) {
        events->events.clear();
        window->PointerTapped(at);
        ui.RunUntilIdle();
    }

    // Starts loading `path` with the platform's work held, does `meanwhile` while the load
    // waits for it, then lets all the work go.
    void WhileALoadWaits(std::filesystem::path const& path, JSValueObject props,
                         std::function<void()> const& meanwhile) {
        ui.HoldBackgroundWork(true);
        props["path"] = path.string();
        Update(std::move(props));
        ui.RunUntilIdle();
        meanwhile();
        ui.RunUntilIdle();
        while (ui.HeldBackgroundWork() > 0) {
            ui.ReleaseBackgroundWork(0);
            ui.RunUntilIdle();
        }
        ui.HoldBackgroundWork(false);
        ui.RunUntilIdle();
    }
};

TEST_F(PageLookTest, RotationTurnsTheLayoutAndTheBitmapsAndChangesWithoutAReload) {
    Load(Letters("two.pdf", 2), {{"scale", 1.0}, {"fitPolicy", -1}, {"rotation", 90}});
    struct Step {
        int degrees;
        uint32_t width, height;
        int blackQuarter;
    };
    for (const Step s : {Step{90, 792, 612, 0}, Step{180, 612, 792, 1}, Step{-90, 792, 612, 3},
                         Step{0, 612, 792, 2}}) {
        SCOPED_TRACE(s.degrees);
        events->events.clear();
        Update({{"rotation", s.degrees}});
        ui.RunUntilIdle();
        auto const& pages = inspect.Pages();
        EXPECT_EQ(pages[0].scaledWidth, s.width);
        EXPECT_EQ(pages[0].scaledHeight, s.height);
        EXPECT_EQ(pages[1].top, s.height + 20);
        const auto bitmap = pages[0].image->Source();
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->PixelWidth(), s.width);
        EXPECT_TRUE(BlackIn(bitmap->Decode(), s.blackQuarter));
        // The same document: turned, not loaded again.
        for (auto const& message : Messages()) {
            EXPECT_NE(message.rfind("loadComplete", 0), 0u) << message;
        }
    }
}

TEST_F(PageLookTest, ATurnedPageKeepsTheReaderOnItsPageAndRefitsAFitNotZoomedAway) {
    Load(Letters("ten.pdf", 10), {{"fitPolicy", 0}, {"page", 6}});
    const double width = inspect.Scroller()->ViewportWidth();
    EXPECT_DOUBLE_EQ(inspect.Scale(), width / (612 + 20));
    Update({{"rotation", 270}});
    ui.RunUntilIdle();
    EXPECT_DOUBLE_EQ(inspect.Scale(), width / (792 + 20));
    EXPECT_EQ(inspect.CurrentPage(), 5);
    auto const& page = inspect.Pages()[5];
    EXPECT_NEAR(inspect.Scroller()->VerticalOffset(), page.top, 1);
    ASSERT_TRUE(page.image->Source()) << "the page in view is drawn turned";
    EXPECT_EQ(page.image->Source()->PixelWidth(), page.scaledWidth);

    // Turned while the load runs: the turn waits for it, and the page in view is drawn.
    Update({{"path", Letters("four.pdf", 4).string()}, {"fitPolicy", 0}, {"rotation", 0}});
    Update({{"rotation", 90}});
    ui.RunUntilIdle();
    ASSERT_TRUE(inspect.Pages()[0].image->Source()) << "turned during the load";
    EXPECT_EQ(inspect.Pages()[0].image->Source()->PixelWidth(), inspect.Pages()[0].scaledWidth);

    // Turned with another update queued behind the turn: the pages it laid out anew are
    // drawn all the same.
    WhileALoadWaits(Letters("five.pdf", 5), {{"fitPolicy", 0}}, [this] {
        Update({{"rotation", 90}});
        Update({{"horizontal", false}});
    });
    ASSERT_TRUE(inspect.Pages()[0].image->Source()) << "turned with an update queued";
    EXPECT_EQ(inspect.Pages()[0].image->Source()->PixelWidth(), inspect.Pages()[0].scaledWidth);

    // Turned while the load runs and the view changes height: the new size waits for the
    // lock behind the turn, and the turned page in view is drawn all the same.
    WhileALoadWaits(Letters("six.pdf", 6), {{"fitPolicy", 0}}, [this] {
        Update({{"rotation", 180}});
        window->SetClientSize({800, 640});
    });
    ASSERT_TRUE(inspect.Pages()[0].image->Source()) << "turned while the view changed size";
    EXPECT_EQ(inspect.Pages()[0].RenderScale(), inspect.Pages()[0].layoutScale);

    // Turned from the start, fitted to the turned page, and drawn.
    Load(Letters("three.pdf", 3), {{"fitPolicy", 0}, {"rotation", 90}});
    EXPECT_DOUBLE_EQ(inspect.Scale(), width / (792 + 20));
    ASSERT_TRUE(inspect.Pages()[0].image->Source());
    EXPECT_EQ(inspect.Pages()[0].image->Source()->PixelWidth(), inspect.Pages()[0].scaledWidth);
}

// A link is where the turned page shows it: page 1's link to page 3 (the page's own
// (50, 82)-(250, 112)) lies, turned a quarter, at (792 - 112, 50)-(792 - 82, 250).
TEST_F(PageLookTest, ATapOnATurnedPageFollowsTheLinkShownThere) {
    Load(files.WithLinks("links.pdf"), {{"scale", 1.0}, {"fitPolicy", -1}, {"rotation", 90}});
    Tap(OnPage(0, 792 - 97, 150));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0], "pageChanged|3|4");
    inspect.control->GoToPage(0);
    ui.RunUntilIdle();
    Tap(OnPage(0, 792 - 347, 150));
    EXPECT_EQ(Messages(), Strings{"linkPressed|https://example.com/manual"});
    // Where the link lay unturned there is none.
    Tap(OnPage(0, 150, 97));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("pageSingleTap|1|", 0), 0u) << Messages()[0];
}

TEST_F(PageLookTest, DarkPagesAreTheExactInversionOfTheLightOnesWithoutANewRender) {
    Load(files.WithOutline("headings.pdf"), {{"scale", 1.0}, {"fitPolicy", -1}});
    ui::Compositor compositor;
    const auto light = compositor.Render(*window);
    const auto renders = pdf::PdfPage::RenderCount();
    Update({{"invertColors", true}});
    ui.RunUntilIdle();
    const auto dark = compositor.Render(*window);
    EXPECT_EQ(pdf::PdfPage::RenderCount(), renders);

    auto const& info = inspect.Pages()[0];
    const auto origin = ui::WindowToLocal(*info.image, {0, 0});
    const int x0 = int(std::ceil(-origin->X));
    const int y0 = int(std::ceil(-origin->Y));
    const int x1 = std::min<int>(light.Width, x0 + int(info.scaledWidth));
    const int y1 = std::min<int>(light.Height, y0 + int(info.scaledHeight));
    ASSERT_LT(x0, x1);
    size_t differing = 0;
    size_t darkPixels = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t at = size_t(y) * light.Stride() + size_t(x) * 4;
            uint8_t expected[4];
            std::copy_n(&light.Bytes[at], 4, expected);
            imaging::InvertLightness(expected);
            differing += !std::equal(expected, expected + 3, &dark.Bytes[at]);
            darkPixels += dark.Bytes[at] == 0 && dark.Bytes[at + 1] == 0 && dark.Bytes[at + 2] == 0;
        }
    }
    EXPECT_EQ(differing, 0u);
    // White paper turned black.
    EXPECT_GT(darkPixels, size_t(x1 - x0) * size_t(y1 - y0) / 2);
    // Outside the pages, nothing changed.
    const size_t gap = size_t(y0 - 1) * light.Stride() + size_t(x0) * 4;
    EXPECT_TRUE(std::equal(&light.Bytes[gap], &light.Bytes[gap + 4], &dark.Bytes[gap]));

    // Pages made later, by another load, are dark too.
    Load(Letters("two.pdf", 2), {{"scale", 1.0}, {"fitPolicy", -1}});
    EXPECT_TRUE(inspect.Pages()[1].image->InvertLightness());
}

TEST_F(PageLookTest, AFitFollowsTheViewsSizeUntilTheReaderZooms) {
    struct Case {
        std::string name;
        JSValueObject props;
        bool zoom; // by the script's scale before the resize
        bool refits;
    };
    const Case cases[] = {
        {"fit width", {{"fitPolicy", 0}}, false, true},
        {"fit page", {{"fitPolicy", 2}}, false, true},
        {"fit width, zoomed", {{"fitPolicy", 0}}, true, false},
        {"fit width, refit off", {{"fitPolicy", 0}, {"refitOnResize", false}}, false, false},
        {"no fit", {{"fitPolicy", -1}, {"scale", 1.0}}, false, false},
    };
    const auto path = Letters("ten.pdf", 10);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        window->SetClientSize({800, 600});
        ui.RunUntilIdle();
        auto props = c.props;
        props["page"] = 4;
        Load(path, props);
        if (c.zoom) {
            Update({{"scale", inspect.Scale() * 1.25}});
            ui.RunUntilIdle();
        }
        const double before = inspect.Scale();
        window->SetClientSize({1100, 500});
        ui.RunUntilIdle();
        if (c.refits) {
            const double w = inspect.Scroller()->ViewportWidth();
            const double h = inspect.Scroller()->ViewportHeight();
            const double fitted = c.props.at("fitPolicy").AsInt32() == 0
                                      ? w / (612 + 20)
                                      : std::min(w / (612 + 20), h / (792 + 20));
            EXPECT_DOUBLE_EQ(inspect.Scale(), fitted);
        } else {
            EXPECT_DOUBLE_EQ(inspect.Scale(), before);
        }
        // The page being read stays in view.
        EXPECT_EQ(inspect.CurrentPage(), 3);
        auto const& page = inspect.Pages()[3];
        const double v = inspect.Scroller()->VerticalOffset();
        EXPECT_LT(v, page.top + page.scaledHeight);
        EXPECT_GT(v + inspect.Scroller()->ViewportHeight(), page.top);
        Update({{"path", ""}});
        ui.RunUntilIdle();
    }
}

// Sizes that change while a load runs wait for it, one behind the other; the last fit
// taken is the one drawn.
TEST_F(PageLookTest, SizesChangedDuringALoadEndWithTheLastFitDrawnSharp) {
    WhileALoadWaits(Letters("six.pdf", 6), {{"fitPolicy", 0}}, [this] {
        window->SetClientSize({1000, 600});
        ui.RunUntilIdle();
        window->SetClientSize({1100, 600});
    });
    EXPECT_DOUBLE_EQ(inspect.Scale(), inspect.Scroller()->ViewportWidth() / (612 + 20));
    auto const& page = inspect.Pages()[0];
    EXPECT_EQ(page.RenderScale(), page.layoutScale) << "the page in view is drawn at the fit";
}

} // namespace
