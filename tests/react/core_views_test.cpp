// The platform's own views beside View, Text and TextInput: what a ScrollView tells the
// script as it moves, a Switch turned over by a tap, and an ActivityIndicator that turns
// only while it is drawn.

#include "platform/dispatcher.h"
#include "platform/react/core/react_activity_indicator.h"
#include "platform/react/core/react_scroll_view.h"
#include "platform/react/core/react_switch.h"
#include "platform/react/core/react_view.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/json.h"
#include "platform/ui/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

// Each event as "name payload".
struct RecordingContext : IReactContext {
    void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const& eventName,
                       JSValueArgWriter const& args) override {
        JSValueTreeWriter writer;
        args(writer);
        events.push_back(to_string(eventName) + " " + ToJson(writer.TakeValue()));
    }
    // The names alone.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto const& event : events) {
            names.push_back(event.substr(0, event.find(' ')));
        }
        return names;
    }
    std::vector<std::string> events;
};

class CoreViewsTest : public testing::Test {
protected:
    CoreViewsTest() { window->SetClientSize({100, 100}); }

    void Show(std::shared_ptr<ui::FrameworkElement> element) {
        window->Content(std::move(element));
        window->UpdateLayout();
    }

    Dispatcher ui;
    std::shared_ptr<RecordingContext> context = std::make_shared<RecordingContext>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(CoreViewsTest, AScrollViewTellsTheScriptOfEveryMoveAndWhoseItWas) {
    auto scroll = std::make_shared<core::ReactScrollView>(ReactContext(context));
    auto content = std::make_shared<core::ReactView>();
    content->FlexFrame(ui::Rect{0, 0, 100, 1000});
    scroll->SetViewChildren({content});
    Show(scroll);
    ASSERT_EQ(scroll->ScrollableHeight(), 900);

    // At once: a move and its end, told once the call has returned.
    scroll->ScrollTo(0, 300, false);
    ui.RunUntilIdle();
    EXPECT_THAT(context->Names(), ElementsAre("topScroll", "topMomentumScrollEnd"));
    EXPECT_EQ(
        context->events[0],
        R"(topScroll {"contentInset":{"bottom":0,"left":0,"right":0,"top":0},)"
        R"("contentOffset":{"x":0.0,"y":300.0},"contentSize":{"height":1000.0,"width":100.0},)"
        R"("layoutMeasurement":{"height":100.0,"width":100.0},"responderIgnoreScroll":true,)"
        R"("zoomScale":1})");

    // Animated by the script: steps, but no drag.
    context->events.clear();
    scroll->ScrollTo(0, 0, true);
    ui.RunUntil([&] { return scroll->VerticalOffset() == 0; }, 5s);
    ui.RunUntilIdle();
    auto names = context->Names();
    EXPECT_GT(std::count(names.begin(), names.end(), "topScroll"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "topScrollBeginDrag"), 0);
    EXPECT_EQ(names.back(), "topMomentumScrollEnd");

    // By the user's wheel: a drag's beginning and end around the moves; with a throttle
    // longer than since the last move told, only the move that ends it is told.
    context->events.clear();
    scroll->ScrollEventThrottleMs = 60'000;
    window->PointerWheelChanged({50, 50}, -240, ui::VirtualKeyModifiers::None);
    ui.RunUntil([&] { return scroll->VerticalOffset() == 96; }, 5s);
    ui.RunUntilIdle();
    EXPECT_THAT(context->Names(), ElementsAre("topScrollBeginDrag", "topScroll", "topScrollEndDrag",
                                              "topMomentumScrollEnd"));

    // Where there is nowhere to go, nothing moves and nothing is told.
    context->events.clear();
    scroll->ScrollTo(0, 96, true);
    ui.RunUntilIdle();
    EXPECT_TRUE(context->events.empty());
    // Turned off, the wheel does not scroll it; the script still can.
    scroll->ScrollEnabled(false);
    window->PointerWheelChanged({50, 50}, -240, ui::VirtualKeyModifiers::None);
    ui.RunUntilIdle();
    EXPECT_EQ(scroll->VerticalOffset(), 96);
    scroll->ScrollTo(0, 900, false);
    EXPECT_EQ(scroll->VerticalOffset(), 900);
}

TEST_F(CoreViewsTest, ATapTurnsASwitchOverUnlessItIsDisabled) {
    auto toggle = std::make_shared<core::ReactSwitch>(ReactContext(context));
    Show(toggle);
    window->PointerTapped({50, 50});
    EXPECT_TRUE(toggle->Value);
    window->PointerTapped({50, 50});
    EXPECT_FALSE(toggle->Value);
    EXPECT_THAT(context->events,
                ElementsAre(R"(topChange {"value":true})", R"(topChange {"value":false})"));

    toggle->Disabled = true;
    window->PointerTapped({50, 50});
    EXPECT_FALSE(toggle->Value);
    EXPECT_EQ(context->events.size(), 2u);
}

TEST_F(CoreViewsTest, AnActivityIndicatorTurnsOnlyWhileItIsDrawn) {
    auto indicator = std::make_shared<core::ReactActivityIndicator>();
    imaging::PixelBuffer frame{40, 40, imaging::PixelFormat::Bgrx8, {}};
    frame.Bytes.assign(size_t{40} * 40 * 4, 255);
    const auto blank = frame.Bytes;
    auto draw = [&] { indicator->DrawInto(frame, {0, 0, 40, 40}, {0, 0, 40, 40}); };

    draw();
    EXPECT_NE(frame.Bytes, blank);
    ASSERT_TRUE(ui.NextTimerDue());
    ASSERT_TRUE(ui.RunUntil([&] { return indicator->Step() == 1; }, 5s));
    // Not drawn since that tick: the next one stops the clock, and the ring stands still.
    ASSERT_TRUE(ui.RunUntil([&] { return !ui.NextTimerDue(); }, 5s));
    EXPECT_EQ(indicator->Step(), 1);
    draw();
    EXPECT_TRUE(ui.NextTimerDue()) << "drawn again, it turns again";

    // Stopped, it hides unless told to stay.
    indicator->Animating = false;
    frame.Bytes = blank;
    draw();
    EXPECT_EQ(frame.Bytes, blank);
    indicator->HidesWhenStopped = false;
    draw();
    EXPECT_NE(frame.Bytes, blank);
}

} // namespace
