// The first page shows while the page tree is still being walked, and the walk's end
// changes nothing a reader sees but what the walk alone could tell.

#include "ViewerHarness.h"
#include "platform/pdf/pdf_page.h"
#include "platform/ui/compositor.h"
#include "platform/ui/image.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;
using Strings = std::vector<std::string>;

namespace {

class FirstLookTest : public testing_support::ViewerHarness {
protected:
    // Generated documents are small: each is looked at, whatever its size.
    FirstLookTest() {
        inspect.LookFromBytes() = 0;
        ui.HoldBackgroundWork(true);
    }
    ~FirstLookTest() override { FinishTheLoad(); }

    // Asks for the document and lets everything but its walk complete: the file check,
    // the look at the first page and that page's render.
    void LoadAllButTheWalk(std::filesystem::path const& path, react::JSValueObject props = {}) {
        props["path"] = path.string();
        Update(std::move(props));
        ui.RunUntilIdle();
        ASSERT_EQ(ui.HeldBackgroundWork(), 1u) << "the file check";
        ui.ReleaseBackgroundWork(0);
        ui.RunUntilIdle();
        // The walk, queued first, stays held.
        while (ui.HeldBackgroundWork() > 1) {
            ui.ReleaseBackgroundWork(1);
            ui.RunUntilIdle();
        }
    }

    // Lets the walk and all after it run.
    void FinishTheLoad() {
        ui.HoldBackgroundWork(false);
        while (ui.HeldBackgroundWork() > 0) {
            ui.ReleaseBackgroundWork(0);
            ui.RunUntilIdle();
        }
        ui.RunUntilIdle();
    }

    imaging::PixelBuffer Screen() { return compositor.Render(*window); }

    static bool AllOneColour(imaging::PixelBuffer const& frame) {
        for (size_t i = 4; i < frame.Bytes.size(); i += 4) {
            if (std::memcmp(&frame.Bytes[i], &frame.Bytes[0], 3) != 0) {
                return false;
            }
        }
        return true;
    }

    ui::Compositor compositor;
};

} // namespace

TEST_F(FirstLookTest, PageOneShowsBeforeTheWalkEndsExactlyWhereItLiesAfter) {
    fixtures::PageShape prose;
    prose.proseLines = 30;
    const auto path = files.Document("prose.pdf", std::vector<fixtures::PageShape>(3, prose));
    LoadAllButTheWalk(path);
    EXPECT_EQ(Messages(), Strings{}) << "nothing is reported before the walk ends";
    EXPECT_EQ(ShownPages(), (Strings{"PDF Page 1", "PDF Page 2", "PDF Page 3"}));
    const auto before = Screen();
    EXPECT_FALSE(AllOneColour(before)) << "page 1's pixels are on screen";
    const uint64_t renders = pdf::PdfPage::RenderCount();

    FinishTheLoad();
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|3", "loadComplete|3|612|792|"}));
    const auto after = Screen();
    EXPECT_EQ(before.Bytes, after.Bytes) << "the window is the same once the walk has ended";
    // Page 1 keeps the look's bitmap: what rendered since is the preview of the others.
    EXPECT_EQ(inspect.Pages()[0].RenderScale(), inspect.Pages()[0].layoutScale);
    EXPECT_LE(pdf::PdfPage::RenderCount() - renders, 2u);
}

// The look lays every page out at page 1's size. Once the walk has read the real sizes
// the strip is the one a load without the look builds, and the view is still on the page
// the reader scrolled to, at the same point of it.
TEST_F(FirstLookTest, LaterPagesOfOtherSizesEndInTheUsualLayoutWithTheReaderOnTheirPage) {
    const std::vector<fixtures::PageShape> shapes{{612, 792},  {300, 400}, {842, 595},
                                                  {612, 1008}, {200, 200}, {612, 792}};
    const auto path = files.Document("mixed.pdf", shapes);
    LoadAllButTheWalk(path);
    ASSERT_EQ(ShownPages().size(), shapes.size());
    // Into the third slot, a quarter of the way down it: the slots are page 1's size.
    auto const& first = *std::dynamic_pointer_cast<ui::Image>(inspect.List()->Items().GetAt(0));
    const double slotLength = first.Height() + first.Margin().Top + first.Margin().Bottom;
    inspect.Scroller()->ScrollByUser(std::nullopt, 2.25 * slotLength);
    ui.RunUntilIdle();
    ASSERT_EQ(inspect.Scroller()->VerticalOffset(), 2.25 * slotLength);

    FinishTheLoad();
    EXPECT_EQ(Messages(), (Strings{"pageChanged|3|6", "loadComplete|6|612|792|"}));
    EXPECT_EQ(inspect.CurrentPage(), 2);
    auto const& pages = inspect.Pages();
    const double third = pages[2].scaledHeight + 2.0 * first.Margin().Top;
    EXPECT_DOUBLE_EQ(inspect.Scroller()->VerticalOffset(), pages[2].top + 0.25 * third);

    // The same document loaded by a viewer that had no look at it.
    auto otherEvents = std::make_shared<testing_support::RecordingReactContext>();
    auto other = Vellum::VellumControl::Create(react::ReactContext(otherEvents));
    auto otherWindow = std::make_shared<ui::Window>();
    otherWindow->Content(other);
    otherWindow->SetClientSize({800, 600});
    ui.RunUntilIdle();
    react::JSValueTreeReader reader{react::JSValue(react::JSValueObject{{"path", path.string()}})};
    other->UpdateProperties(reader);
    ui.RunUntilIdle();
    Vellum::VellumControlProbe otherInspect{other};
    ASSERT_EQ(otherInspect.Pages().size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        auto const& expected = otherInspect.Pages()[i];
        EXPECT_EQ(pages[i].top, expected.top) << i;
        EXPECT_EQ(pages[i].scaledWidth, expected.scaledWidth) << i;
        EXPECT_EQ(pages[i].scaledHeight, expected.scaledHeight) << i;
        EXPECT_EQ(pages[i].layoutScale, expected.layoutScale) << i;
        EXPECT_EQ(pages[i].image->Margin().Top, expected.image->Margin().Top) << i;
    }
}

// Another document asked for while the first is walked stops that walk at once: it is
// let go of without a word, and the second loads as if the first had never been asked for.
TEST_F(FirstLookTest, ASwitchOfDocumentDuringTheWalkCancelsIt) {
    const auto first = Letters("long.pdf", 400);
    const auto second = Letters("short.pdf", 2);
    LoadAllButTheWalk(first);
    ASSERT_EQ(ShownPages().size(), 400u);
    Update({{"path", second.string()}});
    // The first walk, released now, finds itself cancelled within its first pages.
    ui.ReleaseBackgroundWork(0);
    ui.RunUntilIdle();
    FinishTheLoad();
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|2", "loadComplete|2|612|792|"}));
    EXPECT_EQ(ShownPages(), (Strings{"PDF Page 1", "PDF Page 2"}));
}

// A viewer that was asked for another page, or reads right to left, waits for the walk
// as before: the first page is not the one it shows first, and what showed stays.
TEST_F(FirstLookTest, NoLookForAnotherPageOrRightToLeft) {
    const struct {
        const char* what;
        std::filesystem::path path;
        react::JSValueObject (*props)();
    } cases[] = {
        {"page 2", Letters("three.pdf", 3),
         [] {
             return react::JSValueObject{{"page", 2}};
         }},
        {"right to left", Letters("five.pdf", 5),
         [] {
             return react::JSValueObject{{"enableRTL", true}};
         }},
    };
    for (auto const& c : cases) {
        const auto shown = ShownPages();
        LoadAllButTheWalk(c.path, c.props());
        EXPECT_EQ(ShownPages(), shown) << c.what;
        FinishTheLoad();
        EXPECT_EQ(Messages().back().rfind("loadComplete", 0), 0u) << c.what;
        ui.HoldBackgroundWork(true);
    }
}

// A file too small for its walk to take any time is not opened a second time.
TEST_F(FirstLookTest, ASmallFileIsNotLookedAtApart) {
    inspect.LookFromBytes() = Vellum::VellumControlProbe::kLookFromBytes;
    const auto path = Letters("small.pdf", 3);
    ASSERT_LT(std::filesystem::file_size(path), Vellum::VellumControlProbe::kLookFromBytes);
    LoadAllButTheWalk(path);
    EXPECT_EQ(ShownPages(), Strings{});
    FinishTheLoad();
    EXPECT_EQ(Messages(), (Strings{"pageChanged|1|3", "loadComplete|3|612|792|"}));
}
