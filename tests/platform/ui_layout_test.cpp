#include "platform/dispatcher.h"
#include "platform/ui/image.h"
#include "platform/ui/items_control.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform;
using namespace platform::ui;

namespace {

// A window holding a scroll viewer around a stack of fixed-size images with margins.
class LayoutTest : public testing::Test {
protected:
    Dispatcher ui;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ScrollViewer> viewer = std::make_shared<ScrollViewer>();
    std::shared_ptr<StackPanel> stack = std::make_shared<StackPanel>();
    std::vector<std::shared_ptr<Image>> images;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            auto image = std::make_shared<Image>();
            image->Width(100);
            image->Height(200);
            image->Margin(ThicknessHelper::FromUniformLength(10));
            image->HorizontalAlignment(HorizontalAlignment::Center);
            stack->AppendChild(image);
            images.push_back(image);
        }
        viewer->Content(stack);
        window->Content(viewer);
        window->SetClientSize({300, 250});
        ui.RunUntilIdle();
    }
};

TEST_F(LayoutTest, StackPanelStacksSlotsWithMargins) {
    EXPECT_EQ(viewer->ExtentWidth(), 120);
    EXPECT_EQ(viewer->ExtentHeight(), 660);
    EXPECT_EQ(viewer->ViewportWidth(), 300);
    EXPECT_EQ(viewer->ViewportHeight(), 250);
    EXPECT_EQ(viewer->ScrollableHeight(), 410);
    EXPECT_EQ(viewer->ScrollableWidth(), 0) << "never below zero";
    // Centred in the 300-wide viewport; the second slot starts at 220.
    EXPECT_EQ(images[1]->WindowOrigin(), (Point{100, 230}));
    EXPECT_EQ(images[1]->RenderSize(), (Size{100, 200}));

    stack->Orientation(Orientation::Horizontal);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->ExtentWidth(), 360);
    EXPECT_EQ(viewer->ExtentHeight(), 220);
    EXPECT_EQ(images[2]->WindowOrigin().X, 250);
}

TEST_F(LayoutTest, LayoutRunsLaterAndTheOldExtentHoldsUntilThen) {
    images[0]->Height(1000);
    EXPECT_EQ(viewer->ExtentHeight(), 660) << "not laid out yet";
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->ExtentHeight(), 1460);
}

TEST_F(LayoutTest, SizeChangedFiresAfterLayoutForChangedElementsOnly) {
    std::vector<std::pair<Size, Size>> stackChanges;
    int imageChanges = 0;
    stack->SizeChanged.add([&](auto const&, SizeChangedEventArgs const& args) {
        stackChanges.emplace_back(args.PreviousSize, args.NewSize);
    });
    images[2]->SizeChanged.add([&](auto const&, SizeChangedEventArgs const&) { ++imageChanges; });
    images[0]->Height(300);
    EXPECT_TRUE(stackChanges.empty());
    ui.RunUntilIdle();
    ASSERT_EQ(stackChanges.size(), 1u);
    EXPECT_EQ(stackChanges[0].first, (Size{300, 660}));
    EXPECT_EQ(stackChanges[0].second, (Size{300, 760}));
    EXPECT_EQ(imageChanges, 0);
}

TEST_F(LayoutTest, ChangeViewClampsAndReportsOneSettledChangeAfterTheCall) {
    std::vector<bool> intermediate;
    viewer->ViewChanged.add([&](auto const&, ScrollViewerViewChangedEventArgs const& args) {
        intermediate.push_back(args.IsIntermediate);
    });
    EXPECT_TRUE(viewer->ChangeView(50.0, 9999.0, std::nullopt, true));
    EXPECT_EQ(viewer->HorizontalOffset(), 0) << "nothing to scroll sideways";
    EXPECT_EQ(viewer->VerticalOffset(), 410);
    EXPECT_TRUE(intermediate.empty()) << "raised after the call returns";
    ui.RunUntilIdle();
    EXPECT_EQ(intermediate, std::vector<bool>{false});
    EXPECT_EQ(images[0]->WindowOrigin().Y, 10 - 410) << "the content moved with the view";

    viewer->ChangeView(std::nullopt, 410.0, std::nullopt, true);
    ui.RunUntilIdle();
    EXPECT_EQ(intermediate.size(), 1u) << "no move, no event";
}

TEST_F(LayoutTest, ShrunkenContentPullsTheOffsetBack) {
    viewer->ChangeView(std::nullopt, 400.0, std::nullopt, true);
    ui.RunUntilIdle();
    images[0]->Height(0);
    images[1]->Height(0);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->ScrollableHeight(), 10);
    EXPECT_EQ(viewer->VerticalOffset(), 10);
}

TEST_F(LayoutTest, UserScrollMovesInStepsThenSettles) {
    std::vector<std::pair<double, bool>> seen;
    viewer->ViewChanged.add([&](auto const&, ScrollViewerViewChangedEventArgs const& args) {
        seen.emplace_back(viewer->VerticalOffset(), args.IsIntermediate);
    });
    viewer->ScrollByUser(std::nullopt, 400.0);
    ui.RunUntilIdle();
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].second);
        EXPECT_LT(seen[i].first, seen[i + 1].first);
    }
    EXPECT_EQ(seen.back(), (std::pair<double, bool>{400.0, false}));
}

TEST_F(LayoutTest, PointerEventsBubbleFromTheElementUnderThePointerUntilHandled) {
    std::vector<std::string> route;
    images[1]->Tapped.add([&](auto const& sender, TappedRoutedEventArgs& args) {
        route.push_back("image");
        EXPECT_EQ(sender, std::static_pointer_cast<IInspectable>(images[1]));
        EXPECT_EQ(args.GetPosition(images[1].get()), (Point{5, 7}));
    });
    viewer->Tapped.add([&](auto const&, TappedRoutedEventArgs& args) {
        route.push_back("viewer");
        args.Handled = true;
    });
    window->PointerTapped({105, 237});
    EXPECT_EQ(route, (std::vector<std::string>{"image", "viewer"}));

    route.clear();
    window->PointerTapped({5, 5}); // beside the images: the stack, then the viewer
    EXPECT_EQ(route, std::vector<std::string>{"viewer"});
    EXPECT_FALSE(window->HitTest({301, 5})) << "outside the window";
}

TEST_F(LayoutTest, UnhandledWheelScrollsTheViewerUnderThePointer) {
    window->PointerWheelChanged({150, 100}, -120, VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->VerticalOffset(), ScrollViewer::WheelNotchPixels);

    viewer->PointerWheelChanged.add([](auto const&, PointerRoutedEventArgs& args) {
        EXPECT_EQ(args.GetCurrentPoint(nullptr).Properties.MouseWheelDelta, -240);
        EXPECT_EQ(args.KeyModifiers(), VirtualKeyModifiers::Control);
        args.Handled = true;
    });
    window->PointerWheelChanged({150, 100}, -240, VirtualKeyModifiers::Control);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->VerticalOffset(), ScrollViewer::WheelNotchPixels) << "handled: no scroll";
}

} // namespace
