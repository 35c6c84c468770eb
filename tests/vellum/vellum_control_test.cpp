/*
 * Drives a real VellumControl from construction through property updates and commands to the
 * events it sends, without opening a document. The fixture hands script values to the control
 * through a tree reader, looks at its inner state through a probe and collects its events in a
 * recording context. An update runs inside the call while the control's lock is free; otherwise it
 * waits, and the test has to release the lock and pump the dispatcher before it checks the result.
 */
#include "RecordingReactContext.h"
#include "VellumControl.h"
#include "VellumControlProbe.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/ui/stack_panel.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Vellum::VellumControl;
using Vellum::VellumControlProbe;

namespace {

class VellumControlTest : public ::testing::Test {
protected:
    // Declared first, so it exists before the control is created and is destroyed after it.
    Dispatcher ui;
    std::shared_ptr<testing_support::RecordingReactContext> events =
        std::make_shared<testing_support::RecordingReactContext>();
    std::shared_ptr<VellumControl> control = VellumControl::Create(ReactContext(events));
    VellumControlProbe inspect{control};

    void Update(JSValue props) {
        // The reader ends with this call, so an update that has to wait for the lock must have
        // taken its values out before UpdateProperties returns.
        JSValueTreeReader reader(std::move(props));
        control->UpdateProperties(reader);
    }
    void Command(hstring const& id, JSValue args) {
        JSValueTreeReader reader(std::move(args));
        control->DispatchCommand(id, reader);
    }
};

// A value of the given type whose first member ("scale") or item is an array of arrays
// without end.
class BottomlessReader : public IJSValueReader {
public:
    explicit BottomlessReader(JSValueType outer) : outer_(outer) {}
    // Reports the outer type until the first member or item is entered and Array from then on, so
    // each level opens another one.
    JSValueType ValueType() override { return entered_ ? JSValueType::Array : outer_; }
    bool GetNextObjectProperty(hstring& name) override {
        name = u"scale";
        entered_ = true;
        return true;
    }
    // There is always another item, so code that descended without a depth limit would never come
    // back.
    bool GetNextArrayItem() override {
        entered_ = true;
        return true;
    }
    // With an object or array as the outer type, no scalar is ever reported, so these getters only
    // complete the interface.
    hstring GetString() override { return u""; }
    bool GetBoolean() override { return false; }
    int64_t GetInt64() override { return 0; }
    double GetDouble() override { return 0; }

private:
    JSValueType outer_;
    bool entered_ = false;
};

// Plays the part of a running load. The hold lives in the coroutine's frame and is released when
// the operation completes and the coroutine ends. The lock is taken by reference and must outlive
// the coroutine.
IAsyncAction HoldExclusively(AsyncReaderWriterLock& lock, IAsyncOperation<int> until) {
    auto hold = co_await lock.LockExclusive();
    co_await until;
}

} // namespace

TEST_F(VellumControlTest, ConstructionLoadsMarkupAndConnectsElements) {
    EXPECT_TRUE(inspect.MarkupLoaded());
    ASSERT_TRUE(inspect.Scroller());
    ASSERT_TRUE(inspect.List());
    EXPECT_EQ(inspect.Scroller()->Name(), u"PagesScroller");
    EXPECT_EQ(inspect.Scroller()->Content(), inspect.List());
    auto selector =
        std::dynamic_pointer_cast<ui::StackPanel>(control->FindName(u"OrientationSelector"));
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->Orientation(), ui::Orientation::Vertical);
    // The panel found by name must be the very one that lays out the list's items; otherwise
    // changing its orientation would not turn the pages.
    EXPECT_EQ(inspect.List()->ItemsPanelRoot(), selector);

    // These are the values before any update; later tests compare with them to show that nothing
    // changed.
    EXPECT_EQ(inspect.Path(), "");
    EXPECT_EQ(inspect.CurrentPage(), 0);
    EXPECT_EQ(inspect.Spacing(), 10);
    EXPECT_EQ(inspect.Scale(), 0.2);
    EXPECT_EQ(inspect.MinScale(), 0.1);
    EXPECT_EQ(inspect.MaxScale(), 3.0);
    EXPECT_TRUE(inspect.Pages().empty());
}

TEST_F(VellumControlTest, HandlersDoNotKeepTheControlAlive) {
    std::weak_ptr<VellumControl> weak = control;
    // Keeps the scroller alive on its own, so its handler can still be called after the control is
    // gone.
    auto scroller = inspect.Scroller();
    // The probe holds a reference too, so both must go before the control can expire. A handler
    // that captured the control strongly would keep it alive and fail the next check.
    inspect.control.reset();
    control.reset();
    EXPECT_TRUE(weak.expired());
    ui::TappedRoutedEventArgs tap({10, 10});
    scroller->Tapped(scroller, tap); // the handler finds the control gone
    EXPECT_FALSE(tap.Handled);
}

TEST_F(VellumControlTest, EmptyOrNonObjectUpdateChangesNothing) {
    // A value that is not an object has no members to apply and must behave like the empty object:
    // no error, no changed state and no event.
    for (JSValue props : {JSValue(JSValueObject{}), JSValue(nullptr), JSValue(JSValueArray{1, 2}),
                          JSValue("path"), JSValue(3.5)}) {
        Update(props);
    }
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Path(), "");
    EXPECT_EQ(inspect.Scale(), 0.2);
    EXPECT_TRUE(events->events.empty());
}

TEST_F(VellumControlTest, TooDeepInputIsRefusedOnTheLogAndTheNextUpdateApplies) {
    // Capture has to start before the two calls, because the log lines are the only sign of a
    // refusal.
    testing::internal::CaptureStderr();
    // Properties arrive as an object and command arguments as an array, so each entry point gets
    // the outer type it expects and fails only on the depth.
    BottomlessReader props(JSValueType::Object);
    control->UpdateProperties(props);
    BottomlessReader args(JSValueType::Array);
    control->DispatchCommand(u"setPage", args);
    ui.RunUntilIdle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warn: vellum: property update refused: script value nested deeper than 1000 levels\n"
              "warn: vellum: command refused: script value nested deeper than 1000 levels\n");
    EXPECT_EQ(inspect.Scale(), 0.2);
    EXPECT_TRUE(events->events.empty());

    // A refused update must not leave the control blocked, so an ordinary one still has to go
    // through.
    Update(JSValueObject{{"scale", 0.5}});
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.Scale(), 0.5);
}

TEST_F(VellumControlTest, BackgroundColorIsOpaqueBlueFromFF0000FF) {
    Update(JSValueObject{{"backgroundColor", 0xFF0000FFLL}});
    auto brush = std::dynamic_pointer_cast<ui::SolidColorBrush>(inspect.Scroller()->Background());
    ASSERT_TRUE(brush);
    // The bytes read as alpha, red, green and blue: the first FF makes the colour opaque and the
    // last one makes it blue.
    EXPECT_EQ(brush->Color(), (ui::Color{0xFF, 0x00, 0x00, 0xFF}));
}

TEST_F(VellumControlTest, BackgroundColorIsAppliedEvenWhileALoadHoldsTheLock) {
    AsyncCompletion<int> release;
    auto holder = HoldExclusively(inspect.Lock(), release.Operation());
    // One update is split in two here: the colour is applied during the call, while the page waits
    // for the exclusive hold to end.
    Update(JSValueObject{{"backgroundColor", 0x80102030LL}, {"page", 3}});
    auto brush = std::dynamic_pointer_cast<ui::SolidColorBrush>(inspect.Scroller()->Background());
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->Color(), (ui::Color{0x80, 0x10, 0x20, 0x30}));
    EXPECT_EQ(inspect.CurrentPage(), 0) << "the rest waits for the lock";
    release.Complete(0);
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.CurrentPage(), 2);
}

TEST_F(VellumControlTest, QueuedUpdatesWaitBehindAnExclusiveHoldAndKeepTheirOrder) {
    AsyncCompletion<int> release;
    auto holder = HoldExclusively(inspect.Lock(), release.Operation());
    // Each update is queued as a whole and applied in turn. The page goes to 5 and then 7, which
    // leaves index 6, while minScale survives because the later updates do not mention it.
    Update(JSValueObject{{"page", 5}, {"minScale", 0.5}});
    Update(JSValueObject{{"page", 7}});
    Update(JSValueObject{{"maxScale", 9.0}, {"horizontal", true}});
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.CurrentPage(), 0);
    EXPECT_EQ(inspect.MinScale(), 0.1);
    // The updates wait one by one and are not merged into a single entry.
    EXPECT_EQ(inspect.Lock().Waiting(), 3u);

    release.Complete(0);
    ui.RunUntilIdle();
    EXPECT_EQ(inspect.CurrentPage(), 6) << "the later update wins";
    EXPECT_EQ(inspect.MinScale(), 0.5);
    EXPECT_EQ(inspect.MaxScale(), 9.0);
    EXPECT_TRUE(inspect.Horizontal());
    // A shared hold left behind would keep the next exclusive hold, and with it the next reload,
    // waiting for ever.
    EXPECT_EQ(inspect.Lock().SharedHolders(), 0u);
}

TEST_F(VellumControlTest, InPlaceUpdateAppliesWithoutReload) {
    // The bounds contradict each other, with a maximum of 0.05 below the minimum of 0.25, and are
    // still stored as given. The lock is free, so the results can be checked without pumping the
    // dispatcher.
    Update(JSValueObject{{"page", 0}, {"minScale", 0.25}, {"maxScale", 0.05}});
    EXPECT_EQ(inspect.CurrentPage(), -1) << "stored unchanged; going there does nothing";
    EXPECT_EQ(inspect.MinScale(), 0.25);
    EXPECT_EQ(inspect.MaxScale(), 0.05);
    EXPECT_EQ(inspect.Scale(), 0.2) << "narrowed bounds do not clamp the scale";
    EXPECT_EQ(inspect.Path(), "");
    EXPECT_TRUE(events->Messages().empty());
}

TEST_F(VellumControlTest, HorizontalChangeTurnsTheItemsPanel) {
    auto selector =
        std::dynamic_pointer_cast<ui::StackPanel>(control->FindName(u"OrientationSelector"));
    Update(JSValueObject{{"horizontal", true}});
    EXPECT_TRUE(inspect.Horizontal());
    // The stored flag alone moves nothing; the panel has to follow it, in both directions.
    EXPECT_EQ(selector->Orientation(), ui::Orientation::Horizontal);
    Update(JSValueObject{{"horizontal", false}});
    EXPECT_EQ(selector->Orientation(), ui::Orientation::Vertical);
}

TEST_F(VellumControlTest, ScaleChangeSendsScaleEventOnlyWhenItDiffers) {
    // 0.2 is already the scale of a new control, so this is no change and sends nothing.
    Update(JSValueObject{{"scale", 0.2}});
    EXPECT_TRUE(events->Messages().empty());
    Update(JSValueObject{{"scale", 1.0}});
    // The text is converted before it is compared and sent, and the spacing in the same update
    // adds no event of its own.
    Update(JSValueObject{{"scale", "0.25"}, {"spacing", 4}});
    EXPECT_EQ(events->Messages(), (std::vector<std::string>{"scale|1.000000", "scale|0.250000"}));
    EXPECT_EQ(inspect.Spacing(), 4);
    ASSERT_FALSE(events->events.empty());
    EXPECT_EQ(events->events[0].name, u"topChange");
    // The event holds its view weakly, so the view must be locked before it is compared.
    EXPECT_EQ(events->events[0].view.lock(), std::static_pointer_cast<IInspectable>(control));
    EXPECT_EQ(events->events[0].payload.AsObject().size(), 1u);
}

TEST_F(VellumControlTest, ControlWithoutContextSendsNothingAndDoesNotFail) {
    // This context has no receiver behind it. The scale must still change, although its event has
    // nowhere to go.
    auto lonely = VellumControl::Create(ReactContext());
    JSValueTreeReader reader(JSValueObject{{"scale", 2.0}});
    EXPECT_NO_THROW(lonely->UpdateProperties(reader));
    EXPECT_NO_THROW(lonely->SendErrorEvent("x"));
    EXPECT_EQ(VellumControlProbe(lonely).Scale(), 2.0);
}

TEST_F(VellumControlTest, NonAsciiErrorTextRoundTripsToUtf16) {
    // The bytes are UTF-8 for characters of two, three and four bytes. The last one lies above
    // U+FFFF and needs a surrogate pair in UTF-16, so a conversion that widened byte by byte or
    // wrote single units would fail.
    control->SendErrorEvent("Datei nicht gefunden: \xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\x84");
    ASSERT_EQ(events->events.size(), 1u);
    JSValueTreeReader reader(events->events[0].payload);
    hstring name;
    // Moves the reader to the member's value; GetString below depends on this step.
    ASSERT_TRUE(reader.GetNextObjectProperty(name));
    EXPECT_EQ(name, u"message");
    EXPECT_EQ(reader.GetString(), u"error|Datei nicht gefunden: \u00E4\u20AC\U0001F4C4");
}
