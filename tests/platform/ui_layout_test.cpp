/*
 * Checks how a window lays out a fixed tree, scrolls it and routes pointer and key input through
 * it. The fixture puts three images in a stack, the stack in a scroll viewer and the viewer in a
 * window, then runs the dispatcher so that each test starts from a finished layout. A test changes
 * an element or feeds the window input, runs the dispatcher again where the effect is deferred,
 * and compares offsets, sizes and recorded events.
 */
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
            // The margin counts on both sides, so a slot is 100 + 2 * 10 = 120 wide and 200 + 2 *
            // 10 = 220 high. The extents below build on these.
            image->Margin(ThicknessHelper::FromUniformLength(10));
            image->HorizontalAlignment(HorizontalAlignment::Center);
            stack->AppendChild(image);
            images.push_back(image);
        }
        viewer->Content(stack);
        window->Content(viewer);
        window->SetClientSize({300, 250});
        // Layout runs from the dispatcher, so without this the tests would read sizes that are not
        // there yet.
        ui.RunUntilIdle();
    }
};

TEST_F(LayoutTest, StackPanelStacksSlotsWithMargins) {
    EXPECT_EQ(viewer->ExtentWidth(), 120);
    EXPECT_EQ(viewer->ExtentHeight(), 660);
    EXPECT_EQ(viewer->ViewportWidth(), 300);
    EXPECT_EQ(viewer->ViewportHeight(), 250);
    // 660 of content less the 250 in view. Sideways the same sum gives 120 - 300 = -180, which is
    // reported as 0.
    EXPECT_EQ(viewer->ScrollableHeight(), 410);
    EXPECT_EQ(viewer->ScrollableWidth(), 0) << "never below zero";
    // Centred in the 300-wide viewport; the second slot starts at 220.
    EXPECT_EQ(images[1]->WindowOrigin(), (Point{100, 230}));
    EXPECT_EQ(images[1]->RenderSize(), (Size{100, 200}));

    stack->Orientation(Orientation::Horizontal);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->ExtentWidth(), 360);
    EXPECT_EQ(viewer->ExtentHeight(), 220);
    // Two slots of 120 come before the third, and its own margin adds 10.
    EXPECT_EQ(images[2]->WindowOrigin().X, 250);
}

TEST_F(LayoutTest, LayoutRunsLaterAndTheOldExtentHoldsUntilThen) {
    images[0]->Height(1000);
    EXPECT_EQ(viewer->ExtentHeight(), 660) << "not laid out yet";
    ui.RunUntilIdle();
    // The first slot is now 1000 + 20 high and the other two keep 220 each: 1020 + 440 = 1460.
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
    // The stack is stretched to the 300 of the viewport, though its content needs only 120. Its
    // height grows by the 100 the first image gained.
    EXPECT_EQ(stackChanges[0].first, (Size{300, 660}));
    EXPECT_EQ(stackChanges[0].second, (Size{300, 760}));
    // The third image moved down by 100 but kept its size, and a move alone raises nothing.
    EXPECT_EQ(imageChanges, 0);
}

TEST_F(LayoutTest, ChangeViewClampsAndReportsOneSettledChangeAfterTheCall) {
    std::vector<bool> intermediate;
    viewer->ViewChanged.add([&](auto const&, ScrollViewerViewChangedEventArgs const& args) {
        intermediate.push_back(args.IsIntermediate);
    });
    EXPECT_TRUE(viewer->ChangeView(50.0, 9999.0, std::nullopt, true));
    EXPECT_EQ(viewer->HorizontalOffset(), 0) << "nothing to scroll sideways";
    // The offset is clamped to 660 - 250 = 410 and is in place when the call returns; only the
    // event waits for the dispatcher.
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
    // An image of height 0 still takes up its margins, so the content is 20 + 20 + 220 = 260 high,
    // 10 more than the viewport. The offset of 400 no longer fits, and the layout brings it down
    // to that 10 without another call to ChangeView.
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
    // Compares each entry with the next and so leaves out the last, which is the settled one
    // checked below. The offsets must rise strictly: no step may repeat a position.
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
    // The second image starts at (100, 230), so this point lies at (5, 7) within it. The image's
    // listener leaves the event unhandled, which lets it go on up to the viewer.
    window->PointerTapped({105, 237});
    EXPECT_EQ(route, (std::vector<std::string>{"image", "viewer"}));

    route.clear();
    window->PointerTapped({5, 5}); // beside the images: the stack, then the viewer
    EXPECT_EQ(route, std::vector<std::string>{"viewer"});
    EXPECT_FALSE(window->HitTest({301, 5})) << "outside the window";
}

TEST_F(LayoutTest, UnhandledWheelScrollsTheViewerUnderThePointer) {
    // A negative delta scrolls down: -120 raises the offset by one WheelNotchPixels.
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

TEST_F(LayoutTest, KeysScrollTheViewerUnlessAListenerTakesThem) {
    // The viewport is 250 high and the extent 660: 410 scrollable.
    struct Case {
        VirtualKey key;
        double expected;
        VirtualKeyModifiers modifiers = VirtualKeyModifiers::None;
    };
    // Each expected offset counts from 100. A page is nine tenths of the viewport, 250 * 0.9 =
    // 225, so PageDown reaches 325, while PageUp would reach -125 and is clamped to 0.
    const Case cases[] = {
        {VirtualKey::Down, 100 + ScrollViewer::WheelNotchPixels},
        {VirtualKey::Up, 100 - ScrollViewer::WheelNotchPixels},
        {VirtualKey::PageDown, 100 + 250 * 0.9},
        {VirtualKey::PageUp, 0},
        {VirtualKey::Home, 0},
        {VirtualKey::End, 410},
        {VirtualKey::Space, 100 + 250 * 0.9},
        {VirtualKey::Space, 0, VirtualKeyModifiers::Shift},
        {VirtualKey::Left, 100}, // nothing to scroll sideways
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(int(c.key));
        // Every case starts again from 100, which leaves room to move both ways and undoes what
        // the case before it scrolled.
        viewer->ChangeView(std::nullopt, 100, std::nullopt);
        ui.RunUntilIdle();
        window->KeyDown(c.key, c.modifiers);
        ui.RunUntilIdle();
        EXPECT_EQ(viewer->VerticalOffset(), c.expected);
    }

    std::vector<VirtualKey> taken;
    window->PreviewKeyDown.add([&](auto const&, KeyRoutedEventArgs& args) {
        taken.push_back(args.Key);
        args.Handled = true;
    });
    window->KeyDown(VirtualKey::End, VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(taken, std::vector<VirtualKey>{VirtualKey::End});
    // The last case, Left, left the offset at 100. Had End gone through, it would be 410.
    EXPECT_EQ(viewer->VerticalOffset(), 100) << "handled: no scroll";
}

TEST_F(LayoutTest, KeysScrollTheFocusedViewerBeforeTheOneUnderThePointer) {
    // A second viewer beside the first: the window is split in two columns.
    auto grid = std::make_shared<StackPanel>();
    grid->Orientation(Orientation::Horizontal);
    auto other = std::make_shared<ScrollViewer>();
    auto tall = std::make_shared<Image>();
    tall->Width(100);
    tall->Height(1000);
    other->Content(tall);
    other->Height(250);
    viewer->Width(150);
    viewer->Height(250);
    // The grid replaces the viewer as the window's content first, so the viewer is no longer held
    // there when the grid takes it in.
    window->Content(grid);
    grid->AppendChild(viewer);
    grid->AppendChild(other);
    ui.RunUntilIdle();

    // The first viewer is 150 wide, so x = 200 falls in the second. Nothing has focus yet, and the
    // key goes by the pointer.
    window->PointerMoved({200, 100}); // over the second viewer
    window->KeyDown(VirtualKey::Down, VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(other->VerticalOffset(), ScrollViewer::WheelNotchPixels);
    EXPECT_EQ(viewer->VerticalOffset(), 0);

    // The pointer has not moved from the second viewer, so the scroll that follows shows that
    // focus outranks it.
    ASSERT_TRUE(viewer->Focus(FocusState::Pointer));
    EXPECT_EQ(window->FocusedElement(), viewer);
    window->KeyDown(VirtualKey::Down, VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->VerticalOffset(), ScrollViewer::WheelNotchPixels);

    ASSERT_TRUE(other->Focus(FocusState::Keyboard));
    EXPECT_EQ(viewer->FocusState(), FocusState::Unfocused) << "focus moved on";
}

TEST_F(LayoutTest, AKeyBubblesFromTheFocusedElementElseTheOneUnderThePointer) {
    // Which element heard the key first, and who heard it on its way up.
    std::vector<std::string> heard;
    auto const listen = [&](std::shared_ptr<UIElement> const& element, std::string name) {
        element->KeyDown.add([&heard, name](auto const&, KeyRoutedEventArgs& args) {
            heard.push_back(name + (args.OriginalSource ? "" : " without a source"));
        });
    };
    // The viewer's content is the stack. The pointer below is over the first image, which has no
    // listener, so the key passes it and is heard first by the stack.
    auto content = viewer->Content();
    listen(content, "content");
    listen(viewer, "viewer");
    window->PointerMoved({150, 100});
    window->KeyDown(VirtualKey::A, VirtualKeyModifiers::Control);
    EXPECT_EQ(heard, (std::vector<std::string>{"content", "viewer"})) << "under the pointer";

    heard.clear();
    ASSERT_TRUE(viewer->Focus(FocusState::Pointer));
    window->KeyDown(VirtualKey::F1, VirtualKeyModifiers::None);
    EXPECT_EQ(heard, std::vector<std::string>{"viewer"}) << "from the focused viewer up";

    heard.clear();
    viewer->KeyDown.add([](auto const&, KeyRoutedEventArgs& args) { args.Handled = true; });
    const double before = viewer->VerticalOffset();
    window->KeyDown(VirtualKey::Down, VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(viewer->VerticalOffset(), before) << "taken on its way up: no scroll";
}

// A control asked to take focus as it appears takes it once it is in the window, and
// not before; a later such request replaces an earlier one.
TEST_F(LayoutTest, AControlFocusedOnceShownTakesFocusWhenItJoinsTheWindow) {
    auto early = std::make_shared<ScrollViewer>();
    auto later = std::make_shared<ScrollViewer>();
    window->FocusOnceShown(early);
    window->FocusOnceShown(later);
    ui.RunUntilIdle();
    EXPECT_EQ(window->FocusedElement(), nullptr);
    EXPECT_EQ(later->FocusState(), FocusState::Unfocused) << "not focused outside the window";
    // The earlier control joins the window first and still gets no focus, since the second request
    // has taken the place of the first.
    stack->AppendChild(early);
    stack->AppendChild(later);
    ui.RunUntilIdle();
    EXPECT_EQ(window->FocusedElement(), later);
    EXPECT_EQ(early->FocusState(), FocusState::Unfocused);
    // One already shown takes it at once.
    window->FocusOnceShown(early);
    // Checked without running the dispatcher: for a control already in the window the focus moves
    // within the call.
    EXPECT_EQ(window->FocusedElement(), early);
}

TEST_F(LayoutTest, PlusAndMinusAloneOrWithControlTurnTheWheelWithControlAtTheCentre) {
    std::vector<int32_t> deltas;
    viewer->PointerWheelChanged.add([&](auto const&, PointerRoutedEventArgs& args) {
        // The pointer has not been moved in this test, and the wheel is placed at the centre of
        // the window, 300 / 2 and 250 / 2. Control is reported even for the keys that came without
        // it.
        EXPECT_EQ(args.GetPosition(nullptr), (Point{150, 125}));
        EXPECT_EQ(args.KeyModifiers(), VirtualKeyModifiers::Control);
        deltas.push_back(args.GetCurrentPoint(nullptr).Properties.MouseWheelDelta);
        args.Handled = true;
    });
    const auto controlShift = VirtualKeyModifiers(uint32_t(VirtualKeyModifiers::Control) |
                                                  uint32_t(VirtualKeyModifiers::Shift));
    window->KeyDown(VirtualKey::Add, controlShift); // "+" is often Shift and "="
    window->KeyDown(VirtualKey::Subtract, VirtualKeyModifiers::Control);
    window->KeyDown(VirtualKey::Add, VirtualKeyModifiers::Shift);
    window->KeyDown(VirtualKey::Subtract, VirtualKeyModifiers::None);
    window->KeyDown(VirtualKey::Add, VirtualKeyModifiers::Menu); // another chord
    // Five keys make four turns: 120 for Add, -120 for Subtract, and nothing for the one with
    // Menu.
    EXPECT_EQ(deltas, (std::vector<int32_t>{120, -120, 120, -120}));
}

TEST_F(LayoutTest, DraggingMovesTheViewerWithThePointerAndAClickDoesNot) {
    std::vector<std::pair<double, bool>> seen;
    viewer->ViewChanged.add([&](auto const&, ScrollViewerViewChangedEventArgs const& args) {
        seen.emplace_back(viewer->VerticalOffset(), args.IsIntermediate);
    });
    window->PointerPressed({150, 200});
    window->PointerMoved({151, 198}); // within a click's slack
    EXPECT_TRUE(window->PointerReleased({151, 198})) << "a click";
    EXPECT_TRUE(seen.empty());

    window->PointerPressed({150, 200});
    window->PointerMoved({150, 120});
    // The content follows the pointer: moving up from 200 to 120 raises the offset by 80, at once
    // and without the dispatcher.
    EXPECT_EQ(viewer->VerticalOffset(), 80);
    window->PointerMoved({150, -500}); // far beyond the end: clamped
    EXPECT_FALSE(window->PointerReleased({150, -500})) << "a drag, not a click";
    // The second move asks for 200 + 500 = 700 and stops at 410. The release adds a last event at
    // the same offset, marked as no longer intermediate.
    EXPECT_EQ(seen, (std::vector<std::pair<double, bool>>{{80, true}, {410, true}, {410, false}}));
}

} // namespace
