#include "VellumViewManager.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/ui/user_control.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Vellum::VellumViewManager;

TEST(VellumViewManager, DeclaresNameCommandAndPropertiesInOrder) {
    VellumViewManager manager;
    EXPECT_EQ(manager.Name(), u"Vellum");

    auto commands = manager.Commands();
    ASSERT_EQ(commands->Size(), 1u);
    EXPECT_EQ(commands->GetAt(0), u"setPage");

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
    };
    auto props = manager.NativeProps();
    ASSERT_EQ(props->Size(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(props->GetAt(i), expected[i]) << "entry " << i;
    }
    EXPECT_EQ(static_cast<int>(ViewManagerPropertyType::Color), 5);
}

TEST(VellumViewManager, BubblingEventConstantRegistersOnChange) {
    VellumViewManager manager;
    auto provider = manager.ExportedCustomBubblingEventTypeConstants();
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

TEST(VellumViewManager, KeepsTheContextItIsGiven) {
    VellumViewManager manager;
    EXPECT_FALSE(manager.ReactContext());
    struct NullContext : IReactContext {
        void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const&,
                           JSValueArgWriter const&) override {}
    };
    ReactContext context(std::make_shared<NullContext>());
    manager.SetReactContext(context);
    EXPECT_EQ(manager.ReactContext(), context);
}

TEST(VellumViewManager, OtherViewsAreIgnoredQuietly) {
    VellumViewManager manager;
    auto other = std::make_shared<ui::UserControl>();
    JSValueTreeReader props(JSValueObject{{"path", "/x.pdf"}});
    EXPECT_NO_THROW(manager.UpdateProperties(other, props));
    JSValueTreeReader args(JSValueArray{1});
    EXPECT_NO_THROW(manager.DispatchCommand(other, u"setPage", args));
    JSValueTreeReader none(JSValue{});
    EXPECT_NO_THROW(manager.DispatchCommand(nullptr, u"setPage", none));
}
