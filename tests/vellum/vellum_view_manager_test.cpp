/*
 * Checks what the view manager declares to the platform and where the views it creates send their
 * events. Names, types and their order are compared entry by entry, and the event constants are
 * written into a value tree to be compared as a whole. The last test takes the platform's part: it
 * sets a context, creates a view, updates its properties and runs the dispatcher, with contexts
 * that record events.
 */
#include "RecordingReactContext.h"
#include "VellumViewManager.h"
#include "platform/dispatcher.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::react;
using Vellum::VellumViewManager;

TEST(VellumViewManager, DeclaresNameCommandAndPropertiesInOrder) {
    VellumViewManager manager;
    EXPECT_EQ(manager.Name(), u"Vellum");

    // "setPage" first, where scripts written before the others find it.
    auto commands = manager.Commands();
    const std::vector<hstring> names{u"setPage",      u"getOutline", u"find",          u"findNext",
                                     u"findPrevious", u"findClear",  u"copySelection", u"getTitle"};
    // The sizes must agree before the loop, which would otherwise ask a shorter list for entries
    // it does not have. The check also catches a command added at the end.
    ASSERT_EQ(commands->Size(), names.size());
    for (uint32_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(commands->GetAt(i), names[i]);
    }

    const std::vector<std::pair<hstring, ViewManagerPropertyType>> expected = {
        {u"path", ViewManagerPropertyType::String},
        {u"page", ViewManagerPropertyType::Number},
        {u"scale", ViewManagerPropertyType::Number},
        {u"minScale", ViewManagerPropertyType::Number},
        {u"maxScale", ViewManagerPropertyType::Number},
        {u"horizontal", ViewManagerPropertyType::Boolean},
        {u"fitWidth", ViewManagerPropertyType::Boolean},
        {u"fitPolicy", ViewManagerPropertyType::Number},
        {u"spacing", ViewManagerPropertyType::Number},
        {u"password", ViewManagerPropertyType::String},
        {u"background", ViewManagerPropertyType::Color},
        {u"enablePaging", ViewManagerPropertyType::Boolean},
        {u"enableRTL", ViewManagerPropertyType::Boolean},
        {u"singlePage", ViewManagerPropertyType::Boolean},
        {u"textSelection", ViewManagerPropertyType::Boolean},
        {u"rotation", ViewManagerPropertyType::Number},
        {u"invertColors", ViewManagerPropertyType::Boolean},
        {u"refitOnResize", ViewManagerPropertyType::Boolean},
    };
    auto props = manager.NativeProps();
    ASSERT_EQ(props->Size(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(props->GetAt(i), expected[i]) << "entry " << i;
    }
    // The table above names the type on both sides, so it would still pass if the enumerators were
    // renumbered. Only this line pins the number itself.
    EXPECT_EQ(static_cast<int>(ViewManagerPropertyType::Color), 5);
}

TEST(VellumViewManager, BubblingEventConstantRegistersOnChange) {
    VellumViewManager manager;
    auto provider = manager.ExportedCustomBubblingEventTypeConstants();
    // The provider is a callable that can be empty, as the one for direct events is below, so it
    // is tested before it is called.
    ASSERT_TRUE(provider);
    JSValueTreeWriter writer;
    writer.WriteObjectBegin(); // the platform positions the writer inside an object
    provider(writer);
    writer.WriteObjectEnd();
    const JSValue expected =
        JSValueObject{{"topChange", JSValueObject{{"registrationName", "onChange"}}}};
    EXPECT_EQ(writer.TakeValue(), expected);
    EXPECT_FALSE(manager.ExportedCustomDirectEventTypeConstants());
}

// The manager holds one context at a time, and a view keeps the one that was set when it was
// created. Both views are updated only after the second context is in place: if a view asked the
// manager at the time of the event, the first view's error would land in `second`.
TEST(VellumViewManager, EachViewSendsItsEventsToTheContextItWasCreatedIn) {
    Dispatcher ui;
    VellumViewManager manager;
    auto first = std::make_shared<testing_support::RecordingReactContext>();
    auto second = std::make_shared<testing_support::RecordingReactContext>();
    manager.SetReactContext(ReactContext(first));
    const auto firstView = manager.CreateView();
    manager.SetReactContext(ReactContext(second));
    const auto secondView = manager.CreateView();

    // A path that is no URI fails the load at once, with an event to the script.
    for (auto const& view : {firstView, secondView}) {
        JSValueTreeReader props(JSValueObject{{"path", "no uri"}});
        manager.UpdateProperties(view, props);
    }
    ui.RunUntilIdle();
    ASSERT_EQ(first->events.size(), 1u);
    // The recorded event refers to its view weakly. The view is still held here, so lock() returns
    // it and the comparison is one of identity.
    EXPECT_EQ(first->events[0].view.lock(), firstView);
    ASSERT_EQ(second->events.size(), 1u);
    EXPECT_EQ(second->events[0].view.lock(), secondView);
    EXPECT_EQ(first->Messages(),
              (std::vector<std::string>{"error|'no uri' is not a valid document path."}));
}
