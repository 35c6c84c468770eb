// A window's overlays: drawn over everything else, later siblings of their own ancestors
// included, and asked first for the pointer.

#include "platform/dispatcher.h"
#include "platform/ui/brush.h"
#include "platform/ui/compositor.h"
#include "platform/ui/control.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace {

std::shared_ptr<Control> Box(double width, double height, Color color) {
    auto box = std::make_shared<Control>();
    box->Width(width);
    box->Height(height);
    box->Background(std::make_shared<SolidColorBrush>(color));
    return box;
}

// Blue, green and red in the frame at (x, y).
std::array<uint8_t, 3> ColourAt(imaging::PixelBuffer const& frame, int x, int y) {
    uint8_t const* p = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(x) * 4;
    return {p[0], p[1], p[2]};
}

TEST(OverlayTest, AnOverlayIsDrawnOverWhatFollowsItAndTakesThePointerFirst) {
    Dispatcher ui;
    auto window = std::make_shared<Window>();
    auto stack = std::make_shared<StackPanel>();
    // The overlay, inside a first slot; a later slot lies where it reaches.
    auto first = std::make_shared<StackPanel>();
    first->Height(50);
    auto overlay = Box(100, 100, {255, 255, 0, 0});
    first->AppendChild(overlay);
    auto later = Box(100, 100, {255, 0, 0, 255});
    stack->AppendChild(first);
    stack->AppendChild(later);
    stack->HorizontalAlignment(HorizontalAlignment::Left);
    window->Content(stack);
    window->SetClientSize({200, 200});
    ui.RunUntilIdle();
    window->UpdateLayout();

    Compositor compositor;
    // Without the overlay, the later slot lies over what reaches past the first.
    EXPECT_EQ(ColourAt(compositor.Render(*window), 10, 70), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(window->HitTest({10, 70}), later);

    window->AddOverlay(overlay);
    ui.RunUntilIdle();
    window->UpdateLayout();
    EXPECT_TRUE(overlay->IsOverlay());
    EXPECT_EQ(ColourAt(compositor.Render(*window), 10, 70), (std::array<uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(window->HitTest({10, 70}), overlay);
    // Outside it, everything is as before.
    EXPECT_EQ(window->HitTest({10, 120}), later);

    window->RemoveOverlay(*overlay);
    ui.RunUntilIdle();
    window->UpdateLayout();
    EXPECT_FALSE(overlay->IsOverlay());
    EXPECT_EQ(ColourAt(compositor.Render(*window), 10, 70), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_TRUE(window->Overlays().empty());
}

} // namespace
