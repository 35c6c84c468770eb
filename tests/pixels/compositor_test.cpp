/*
 * Renders small windows and compares single pixels with positions worked out from sizes, margins
 * and scroll offsets. The fixture nests a stack panel in a scroll viewer in a window; tests add
 * images to the panel, let the dispatcher run until layout and loading have settled, then render.
 * Besides the pixels, some tests read the compositor's counts of decoded bitmaps and visited
 * elements, which show that work stays limited to what is in view. Those counts add up over
 * renders, so the number of frames drawn before a check matters.
 */
#include "platform/ui/compositor.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "test_bitmaps.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
using imaging::PixelBuffer;
using testing_support::MakeBitmap;
using testing_support::PixelAt;
using testing_support::Solid;

namespace {

// The channels stand in the order alpha, red, green, blue. White is also what a window shows where
// nothing has been drawn.
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGreen{255, 0, 160, 0};
constexpr Color kRed{255, 220, 0, 0};
constexpr Color kBlue{255, 0, 0, 200};

// The viewer's shape: a scroll viewer around a stack panel of images.
class CompositorTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the dispatcher outlives the window and the images
    // whose bitmaps were made with it.
    Dispatcher ui;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ScrollViewer> scroller = std::make_shared<ScrollViewer>();
    std::shared_ptr<StackPanel> panel = std::make_shared<StackPanel>();
    // gtest builds a new fixture for each test, so the decode counts start at zero.
    Compositor compositor;

    void SetUp() override {
        scroller->Content(panel);
        window->Content(scroller);
    }

    // Width and height are the size on screen and need not match the pixels. The margin goes on
    // every side, so in a vertical stack an image 30 high with a margin of 5 takes a slot of 40.
    // Images stack in the order they are added.
    std::shared_ptr<Image> AddImage(PixelBuffer const& pixels, float width, float height,
                                    double margin,
                                    HorizontalAlignment alignment = HorizontalAlignment::Center) {
        auto image = std::make_shared<Image>();
        image->Source(MakeBitmap(ui, pixels));
        image->Width(width);
        image->Height(height);
        image->Margin(ThicknessHelper::FromUniformLength(margin));
        image->HorizontalAlignment(alignment);
        panel->AppendChild(image);
        return image;
    }

    // Work queued by earlier property changes has to run before the render, or the frame could
    // show the old layout. Tests that must not draw yet call RunUntilIdle alone.
    PixelBuffer Frame() {
        ui.RunUntilIdle();
        return compositor.Render(*window);
    }
};

} // namespace

TEST_F(CompositorTest, DrawsBackgroundsAndImagesWhereLayoutPutsThemMovedByTheOffsets) {
    window->SetClientSize({100, 60});
    scroller->Background(std::make_shared<SolidColorBrush>(kGreen));
    AddImage(Solid(40, 30, kRed), 40, 30, 5);
    AddImage(Solid(40, 30, kBlue), 40, 30, 5);

    auto frame = Frame();
    ASSERT_EQ(frame.Width, 100u);
    ASSERT_EQ(frame.Height, 60u);
    EXPECT_EQ(frame.Format, imaging::PixelFormat::Bgrx8);
    // Centred in 90 of 100: x from 30 to 70; the second slot starts at 40.
    EXPECT_EQ(PixelAt(frame, 30, 5), kRed);
    EXPECT_EQ(PixelAt(frame, 69, 34), kRed);
    EXPECT_EQ(PixelAt(frame, 29, 5), kGreen);
    EXPECT_EQ(PixelAt(frame, 70, 20), kGreen);
    EXPECT_EQ(PixelAt(frame, 50, 40), kGreen);
    EXPECT_EQ(PixelAt(frame, 30, 45), kBlue);
    EXPECT_EQ(PixelAt(frame, 50, 59), kBlue);

    // The two slots are 80 high in a viewport of 60, so 20 is the furthest offset. The red image
    // moves from 5..35 to -15..15 and the blue one from 45..75 to 25..55, which leaves the last
    // margin green from 55 on.
    scroller->ChangeView(std::nullopt, 20.0, std::nullopt);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 50, 0), kRed);
    EXPECT_EQ(PixelAt(frame, 50, 14), kRed);
    EXPECT_EQ(PixelAt(frame, 50, 15), kGreen);
    EXPECT_EQ(PixelAt(frame, 50, 25), kBlue);
    EXPECT_EQ(PixelAt(frame, 50, 54), kBlue);
    EXPECT_EQ(PixelAt(frame, 50, 55), kGreen);
}

TEST_F(CompositorTest, ContentOutsideTheScrollViewerIsNotDrawn) {
    window->SetClientSize({100, 60});
    scroller->Width(50);
    scroller->HorizontalAlignment(HorizontalAlignment::Left);
    scroller->Background(std::make_shared<SolidColorBrush>(kGreen));
    AddImage(Solid(80, 40, kRed), 80, 40, 0, HorizontalAlignment::Left);
    // Lays the content out before scrolling, so that its width of 80 against the viewer's 50 is
    // known when the offset is set.
    ui.RunUntilIdle();
    scroller->ChangeView(10.0, std::nullopt, std::nullopt);

    const auto frame = Frame();
    EXPECT_EQ(scroller->HorizontalOffset(), 10);
    // At offset 10 the image would span x from -10 to 70. It is cut at the viewer's right edge,
    // 50, beyond which the window stays white. Below the image's 40 rows the viewer's own green
    // shows, again only up to 50.
    EXPECT_EQ(PixelAt(frame, 0, 10), kRed);
    EXPECT_EQ(PixelAt(frame, 49, 10), kRed);
    EXPECT_EQ(PixelAt(frame, 50, 10), kWhite);
    EXPECT_EQ(PixelAt(frame, 10, 50), kGreen);
    EXPECT_EQ(PixelAt(frame, 60, 50), kWhite);
}

TEST_F(CompositorTest, AnEmptyWindowIsWhiteAndBrushesBlendByTheirAlpha) {
    auto empty = std::make_shared<Window>();
    empty->SetClientSize({3, 2});
    const auto blank = compositor.Render(*empty);
    EXPECT_EQ(blank.Bytes, Solid(3, 2, kWhite).Bytes);

    window->SetClientSize({4, 4});
    scroller->Background(std::make_shared<SolidColorBrush>(Color{128, 0, 0, 255}));
    // Blue at alpha 128 over white: red and green keep 255 * 127 / 255 = 127, and blue gets 128 +
    // 127 = 255.
    EXPECT_EQ(PixelAt(Frame(), 1, 1), (Color{255, 127, 127, 255}));
}

TEST_F(CompositorTest, ABitmapFinerThanItsRectangleIsAveraged) {
    window->SetClientSize({4, 4});
    PixelBuffer checker = Solid(8, 8, kWhite);
    for (uint32_t y = 0; y < 8; ++y) {
        // Odd rows start one pixel further right, so every 2 x 2 block holds two black and two
        // white pixels. Each of the 4 x 4 drawn pixels covers one block and averages to 127.5,
        // rounded to 128; picking single pixels would give 0 or 255.
        for (uint32_t x = (y % 2); x < 8; x += 2) {
            std::fill_n(&checker.Bytes[(y * 8 + x) * 4], 3, uint8_t{0});
        }
    }
    AddImage(checker, 4, 4, 0);
    const auto frame = Frame();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelAt(frame, x, y), (Color{255, 128, 128, 128}));
        }
    }
}

TEST_F(CompositorTest, WhatAFrameDrawsIsDecodedOnceAndWhatLeftTheViewGoesBeyondTheBudget) {
    // A budget beyond the frame of one image, and two images in view.
    Compositor small(40 * 30 * 4);
    window->SetClientSize({100, 80});
    AddImage(Solid(40, 30, kRed), 40, 30, 5);
    AddImage(Solid(40, 30, kBlue), 40, 30, 5);
    for (int i = 0; i < 3; ++i) {
        AddImage(Solid(40, 30, kRed), 40, 30, 5);
    }
    ui.RunUntilIdle();
    for (int frame = 1; frame <= 3; ++frame) {
        const auto pixels = small.Render(*window);
        EXPECT_EQ(PixelAt(pixels, 50, 20), kRed);
        EXPECT_EQ(PixelAt(pixels, 50, 60), kBlue);
        // Both images in view together exceed the budget, yet later frames do not decode them
        // again.
        EXPECT_EQ(small.DecodedBitmaps().Decodes(), 2u);
    }
    // Scrolled to the last two: from the frame after, they and one of the first two are
    // kept.
    scroller->ChangeView(std::nullopt, 120.0, std::nullopt);
    ui.RunUntilIdle();
    const auto scrolled = small.Render(*window);
    EXPECT_EQ(PixelAt(scrolled, 50, 20), kRed);
    small.Render(*window);
    // Two decodes from the first frames and two for the images scrolled into view; the second
    // render at this offset adds none. The three bitmaps counted next are the two in view and the
    // one more that the budget has room for.
    EXPECT_EQ(small.DecodedBitmaps().Decodes(), 4u);
    EXPECT_EQ(small.DecodedBitmaps().Count(), 3u);
}

struct StackCase {
    const char* name;
    Orientation orientation;
};

class CompositorStackTest : public CompositorTest,
                            public ::testing::WithParamInterface<StackCase> {};

// Slots of 14 pixels (10 of image, 2 of margin on each side) along the stacking axis,
// 2,000 of them, scrolled 3 pixels into slot 1000: a viewport of 60 shows slots 1000
// to 1004.
TEST_P(CompositorStackTest, OnlyTheImagesInTheViewportAreVisitedAndDecoded) {
    const bool vertical = GetParam().orientation == Orientation::Vertical;
    panel->Orientation(GetParam().orientation);
    window->SetClientSize(vertical ? Size{100, 60} : Size{60, 100});
    for (int i = 0; i < 2000; ++i) {
        // The modulus keeps the value within a byte and gives neighbouring images different greys,
        // so a picture drawn one slot off is noticed.
        const auto grey = uint8_t(i % 251);
        const auto pixels = vertical ? Solid(20, 10, {255, grey, grey, grey})
                                     : Solid(10, 20, {255, grey, grey, grey});
        AddImage(pixels, vertical ? 20 : 10, vertical ? 10 : 20, 2, HorizontalAlignment::Left);
    }
    // Only layout runs here. Rendering at offset 0 would decode the first images too and spoil the
    // count of 5 below.
    ui.RunUntilIdle();
    scroller->ChangeView(vertical ? std::nullopt : std::optional(14003.0),
                         vertical ? std::optional(14003.0) : std::nullopt, std::nullopt);

    const auto frame = Frame();
    EXPECT_EQ(compositor.LastFrame().ImagesDrawn, 5u);
    // Leaves room for the few elements around the five images, but not for a walk over all 2,000.
    EXPECT_LE(compositor.LastFrame().ElementsVisited, 10u);
    EXPECT_EQ(compositor.DecodedBitmaps().Decodes(), 5u);
    // Slot 1002 starts at 14028, its image 2 further on: 27 pixels into the viewport.
    const auto along = 27u + 4u;
    const auto shown = vertical ? PixelAt(frame, 10, along) : PixelAt(frame, along, 10);
    EXPECT_EQ(shown, (Color{255, 1002 % 251, 1002 % 251, 1002 % 251}));
}

INSTANTIATE_TEST_SUITE_P(Orientations, CompositorStackTest,
                         ::testing::Values(StackCase{"Vertical", Orientation::Vertical},
                                           StackCase{"Horizontal", Orientation::Horizontal}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(CompositorTest, MarksLieOverTheSamePartOfTheBitmapAtAnySizeBlendedByTheirAlpha) {
    window->SetClientSize({200, 200});
    auto image = AddImage(Solid(40, 40, kWhite), 40, 40, 0);
    // The middle of the bitmap's right half, half opaque; then an opaque mark over part
    // of it.
    image->Marks(
        {{0.5f, 0.25f, 0.5f, 0.5f, Color{128, 0, 0, 255}}, {0.75f, 0.25f, 0.25f, 0.25f, kRed}});
    // Marks are given as fractions of the bitmap, so the same fractions must hit the same marks at
    // both sizes without setting them again.
    for (const float side : {40.0f, 100.0f}) {
        SCOPED_TRACE(side);
        image->Width(side);
        image->Height(side);
        const auto frame = Frame();
        const int32_t left = int32_t((200 - side) / 2);
        // Turns fractions of the image into a frame pixel. At side 100 the centred image starts at
        // x = 50, so (0.6, 0.6) is pixel (110, 60); its top is the window's top.
        const auto at = [&](double fx, double fy) {
            return PixelAt(frame, uint32_t(left + fx * side), uint32_t(fy * side));
        };
        EXPECT_EQ(at(0.25, 0.5), kWhite) << "left of the marks";
        EXPECT_EQ(at(0.6, 0.6), (Color{255, 127, 127, 255})) << "white under half blue";
        EXPECT_EQ(at(0.9, 0.3), kRed) << "the last mark over the first";
        EXPECT_EQ(at(0.6, 0.8), kWhite) << "below the marks";
    }
    image->Marks({});
    EXPECT_EQ(PixelAt(Frame(), 100, 20), kWhite);
}

// A finer bitmap of a part of the image lies over exactly that part, pixel for pixel at
// the full size and scaled with the image at another; the marks stay over it, and a new
// source lets it go.
TEST_F(CompositorTest, ADetailLiesOverItsPartOfTheImageAtAnySizeUnderTheMarks) {
    window->SetClientSize({200, 200});
    auto image = AddImage(Solid(40, 40, kBlue), 80, 80, 0, HorizontalAlignment::Left);
    // The detail is placed in an image of 80 x 80: its 20 x 10 pixels cover x 30 to 50 and y 50 to
    // 60. With the image shown at 160 each edge doubles, to 60, 100, 100 and 120.
    image->Detail({MakeBitmap(ui, Solid(20, 10, kRed)), 30, 50, 80, 80});
    image->Marks({{0.5f, 0.0f, 0.5f, 0.25f, kGreen}});
    struct Case {
        float side;
        // Right and bottom are exclusive, hence the checks at right - 1 and bottom - 1 for red and
        // at right and bottom for blue.
        int32_t left, top, right, bottom; // where the red lies in the frame
    };
    for (auto const& c : {Case{80, 30, 50, 50, 60}, Case{160, 60, 100, 100, 120}}) {
        SCOPED_TRACE(c.side);
        image->Width(c.side);
        image->Height(c.side);
        const auto frame = Frame();
        EXPECT_EQ(PixelAt(frame, c.left, c.top), kRed);
        EXPECT_EQ(PixelAt(frame, c.right - 1, c.bottom - 1), kRed);
        EXPECT_EQ(PixelAt(frame, c.left - 1, c.top), kBlue);
        EXPECT_EQ(PixelAt(frame, c.right, c.bottom - 1), kBlue);
        EXPECT_EQ(PixelAt(frame, c.left, c.top - 1), kBlue);
        EXPECT_EQ(PixelAt(frame, c.left, c.bottom), kBlue);
        EXPECT_EQ(PixelAt(frame, uint32_t(c.side) - 1, 0), kGreen) << "the mark";
    }
    // A detail that covers all that shows of the image.
    image->Detail({MakeBitmap(ui, Solid(160, 160, kRed)), 0, 0, 160, 160});
    EXPECT_EQ(PixelAt(Frame(), 10, 150), kRed);
    // Setting a source drops the detail; were it kept, its red would still hide the new blue
    // bitmap.
    image->Source(MakeBitmap(ui, Solid(40, 40, kBlue)));
    EXPECT_EQ(image->Detail().bitmap, nullptr);
    EXPECT_EQ(PixelAt(Frame(), 10, 150), kBlue);
}
