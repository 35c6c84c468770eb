// A window drawn at a rasterization scale: the same layout in layout units, a frame of
// that many device pixels a unit, every rectangle where the scaled layout puts it, and
// rounded corners drawn at the scale rather than enlarged.

#include "platform/react/core/react_view.h"
#include "platform/ui/compositor.h"
#include "platform/ui/image.h"
#include "platform/ui/stack_panel.h"
#include "test_bitmaps.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using namespace platform::ui;
using imaging::PixelBuffer;
using testing_support::MakeBitmap;
using testing_support::PixelAt;
using testing_support::Solid;

namespace {

constexpr Color kRed{255, 220, 0, 0};
constexpr Color kBlue{255, 0, 0, 200};
constexpr Color kGreen{255, 0, 160, 0};

class RasterizationScaleTest : public ::testing::Test {
protected:
    Dispatcher ui;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<StackPanel> panel = std::make_shared<StackPanel>();
    Compositor compositor;

    RasterizationScaleTest() {
        window->Content(panel);
        window->SetClientSize({100, 60});
    }

    // A box of the script's styles, `width` × `height` layout units.
    std::shared_ptr<react::core::ReactView> AddView(double width, double height,
                                                    react::JSValueObject style) {
        auto view = std::make_shared<react::core::ReactView>();
        for (auto const& [key, value] : style) {
            EXPECT_TRUE(view->Box.Apply(key, value)) << key;
        }
        view->Width(width);
        view->Height(height);
        view->HorizontalAlignment(HorizontalAlignment::Left);
        panel->AppendChild(view);
        return view;
    }

    PixelBuffer FrameAt(double scale) {
        window->SetRasterizationScale(scale);
        ui.RunUntilIdle();
        return compositor.Render(*window);
    }
};

int64_t Colour(Color c) {
    return int64_t((uint32_t(c.A) << 24) | (uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B);
}

} // namespace

TEST_F(RasterizationScaleTest, AtTwiceTheScaleTheLayoutStaysAndEveryBoxTakesTwiceThePixels) {
    // Square boxes on whole layout units: a bitmap, a background with a border, a margin.
    auto image = std::make_shared<Image>();
    image->Source(MakeBitmap(ui, Solid(30, 20, kRed)));
    image->Width(30);
    image->Height(20);
    image->Margin(ThicknessHelper::FromUniformLength(3));
    image->HorizontalAlignment(HorizontalAlignment::Left);
    panel->AppendChild(image);
    auto view = AddView(
        50, 24,
        {{"backgroundColor", Colour(kBlue)}, {"borderWidth", 3}, {"borderColor", Colour(kGreen)}});

    const PixelBuffer single = FrameAt(1);
    const Point imageAt = image->WindowOrigin();
    const Point viewAt = view->WindowOrigin();
    const PixelBuffer twice = FrameAt(2);
    ASSERT_EQ(twice.Width, 2 * single.Width);
    ASSERT_EQ(twice.Height, 2 * single.Height);
    EXPECT_EQ(window->ClientSize(), (Size{100, 60}));
    EXPECT_EQ(image->WindowOrigin(), imageAt);
    EXPECT_EQ(view->WindowOrigin(), viewAt);
    EXPECT_EQ(view->RenderSize(), (Size{50, 24}));
    // Each pixel of the scale-1 frame is a block of two by two.
    int64_t differing = 0;
    for (uint32_t y = 0; y < twice.Height; ++y) {
        for (uint32_t x = 0; x < twice.Width; ++x) {
            differing += PixelAt(twice, x, y) == PixelAt(single, x / 2, y / 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // The border is six device pixels wide, where the doubled bounds put it.
    const auto left = uint32_t(viewAt.X * 2);
    const auto top = uint32_t(viewAt.Y * 2);
    EXPECT_EQ(PixelAt(twice, left, top + 10), kGreen);
    EXPECT_EQ(PixelAt(twice, left + 5, top + 10), kGreen);
    EXPECT_EQ(PixelAt(twice, left + 6, top + 10), kBlue);
    EXPECT_EQ(PixelAt(twice, left + 99, top + 47), kGreen);
    EXPECT_NE(PixelAt(twice, left + 100, top + 47), kGreen);
}

TEST_F(RasterizationScaleTest, ARoundedCornerIsDrawnAtTheScaleNotEnlarged) {
    AddView(40, 40, {{"backgroundColor", Colour(kBlue)}, {"borderRadius", 16}});
    const PixelBuffer single = FrameAt(1);
    const PixelBuffer twice = FrameAt(2);
    // Along the curve, the pixels partly covered: a curve twice as long has about twice as
    // many, where an enlarged one would have four for each.
    auto partial = [](PixelBuffer const& frame, uint32_t size) {
        int count = 0;
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                const Color c = PixelAt(frame, x, y);
                count += c != kBlue && c != Color{255, 255, 255, 255} ? 1 : 0;
            }
        }
        return count;
    };
    const int at1 = partial(single, 16);
    const int at2 = partial(twice, 32);
    ASSERT_GT(at1, 0);
    EXPECT_GT(at2, at1);
    EXPECT_LT(at2, 3 * at1);
    // The same box drawn with twice its radius at scale 1 is what scale 2 shows.
    react::core::BoxLook look;
    look.Apply("backgroundColor", Colour(kBlue));
    look.Apply("borderRadius", 32);
    PixelBuffer direct = Solid(80, 80, {255, 255, 255, 255});
    look.DrawInto(direct, {0, 0, 80, 80}, {0, 0, 80, 80});
    for (uint32_t y = 0; y < 80; ++y) {
        for (uint32_t x = 0; x < 80; ++x) {
            ASSERT_EQ(PixelAt(twice, x, y), PixelAt(direct, x, y)) << x << "," << y;
        }
    }
}

TEST_F(RasterizationScaleTest, AScaleOutsideItsRangeIsRefused) {
    for (double scale : {0.0, 0.25, 9.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(window->SetRasterizationScale(scale), hresult_error) << scale;
    }
    EXPECT_EQ(window->RasterizationScale(), 1);
}
