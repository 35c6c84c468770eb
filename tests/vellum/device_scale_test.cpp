// Pages in a window of a rasterization scale: laid out in layout units as at any scale,
// rendered at the window's device pixels, and drawn into the frame pixel for pixel.

#include "ViewerHarness.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/ui/compositor.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class DeviceScaleTest : public testing_support::ViewerHarness {
protected:
    std::pair<uint32_t, uint32_t> BitmapSize(size_t page) const {
        auto const& bitmap = inspect.Pages()[page].image->Source();
        return bitmap ? std::pair{bitmap->PixelWidth(), bitmap->PixelHeight()} : std::pair{0u, 0u};
    }
};

} // namespace

TEST_F(DeviceScaleTest, PagesRenderAtTheWindowsPixelsAndFillTheirRectanglesOneToOne) {
    window->SetRasterizationScale(2);
    ui.RunUntilIdle();
    Load(Letters("scaled.pdf", 3), {{"fitPolicy", 0}});
    auto const& page = inspect.Pages()[0];
    const uint32_t width = page.scaledWidth;
    const uint32_t height = page.scaledHeight;
    // The layout is what scale 1 gives: the page fitted to the window's 800 units.
    EXPECT_LE(width, 800u);
    EXPECT_GT(width, 700u);
    EXPECT_EQ(BitmapSize(0), (std::pair{2 * width, 2 * height}));

    ui::Compositor compositor;
    window->UpdateLayout();
    const auto frame = compositor.Render(*window);
    ASSERT_EQ(frame.Width, 1600u);
    ASSERT_EQ(frame.Height, 1200u);
    const auto pixels =
        std::make_shared<const imaging::PixelBuffer>(page.image->Source()->Decode());
    const ui::Point at = page.image->WindowOrigin();
    const auto left = uint32_t(at.X * 2);
    const auto top = uint32_t(at.Y * 2);
    // What of the page the frame shows, row by row, is the bitmap's.
    const uint32_t rows = std::min(pixels->Height, frame.Height - top);
    ASSERT_GT(rows, 0u);
    for (uint32_t row = 0; row < rows; ++row) {
        const uint8_t* shown = &frame.Bytes[(size_t(top + row) * frame.Width + left) * 4];
        const uint8_t* rendered = &pixels->Bytes[size_t(row) * pixels->Stride()];
        for (uint32_t n = 0; n < pixels->Width * 4; n += 4) {
            ASSERT_EQ(std::vector(shown + n, shown + n + 3),
                      std::vector(rendered + n, rendered + n + 3))
                << "row " << row << ", pixel " << n / 4;
        }
    }
}

TEST_F(DeviceScaleTest, AChangeOfTheWindowsScaleRendersThePagesInViewAgain) {
    Load(Letters("rescaled.pdf", 3), {{"fitPolicy", 0}});
    auto const& page = inspect.Pages()[0];
    const std::pair single{page.scaledWidth, page.scaledHeight};
    EXPECT_EQ(BitmapSize(0), single);

    // Finer each time: a bitmap finer than needed (up to twice) is kept, as for a zoom out.
    for (double scale : {1.5, 2.0}) {
        SCOPED_TRACE(scale);
        window->SetRasterizationScale(scale);
        ui.RunUntilIdle();
        EXPECT_EQ(inspect.Pages()[0].scaledWidth, single.first) << "the layout moved";
        EXPECT_EQ(BitmapSize(0),
                  (std::pair{uint32_t(single.first * scale), uint32_t(single.second * scale)}));
    }
}
