#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_package_provider.h"
#include "platform/react/view_manager.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace platform;
using namespace platform::react;

namespace {

// A view manager as a package would write one, implementing every optional interface.
class LabelViewManager : public IViewManager,
                         public IViewManagerWithReactContext,
                         public IViewManagerWithNativeProperties,
                         public IViewManagerWithExportedEventTypeConstants,
                         public IViewManagerWithCommands {
public:
    hstring Name() override { return u"Label"; }
    std::shared_ptr<IInspectable> CreateView() override { return std::make_shared<Object>(); }

    platform::react::ReactContext ReactContext() override { return context_; }
    void SetReactContext(platform::react::ReactContext context) override {
        context_ = std::move(context);
    }

    std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> NativeProps() override {
        return std::make_shared<MapView<hstring, ViewManagerPropertyType>>(
            std::initializer_list<std::pair<hstring, ViewManagerPropertyType>>{
                {u"text", ViewManagerPropertyType::String},
                {u"color", ViewManagerPropertyType::Color},
                {u"bold", ViewManagerPropertyType::Boolean},
            });
    }
    void UpdateProperties(std::shared_ptr<IInspectable> const&, IJSValueReader& reader) override {
        lastProperties = ReadObject(reader);
    }

    ConstantProviderDelegate ExportedCustomBubblingEventTypeConstants() override {
        return [](IJSValueWriter& writer) {
            writer.WritePropertyName(u"topPress");
            writer.WriteObjectBegin();
            writer.WritePropertyName(u"registrationName");
            writer.WriteString(u"onPress");
            writer.WriteObjectEnd();
        };
    }
    ConstantProviderDelegate ExportedCustomDirectEventTypeConstants() override { return {}; }

    std::shared_ptr<IVectorView<hstring>> Commands() override {
        return std::make_shared<VectorView<hstring>>(std::vector<hstring>{u"blink"});
    }
    void DispatchCommand(std::shared_ptr<IInspectable> const&, hstring const&,
                         IJSValueReader&) override {}

    JSValueObject lastProperties;

private:
    platform::react::ReactContext context_;
};

class LabelPackageProvider : public IReactPackageProvider {
public:
    void CreatePackage(IReactPackageBuilder& builder) override {
        builder.AddViewManager(u"LabelViewManager",
                               [] { return std::make_shared<LabelViewManager>(); });
    }
};

struct RecordingBuilder : IReactPackageBuilder {
    void AddViewManager(hstring const& name, ReactViewManagerProvider const& provider) override {
        viewManagers[name] = provider;
    }
    void AddModule(hstring const& name, ReactModuleProvider const& provider) override {
        modules[name] = provider;
    }
    std::map<hstring, ReactViewManagerProvider> viewManagers;
    std::map<hstring, ReactModuleProvider> modules;
};

} // namespace

TEST(ViewManager, HostReachesEveryInterfaceOfARegisteredManager) {
    RecordingBuilder builder;
    LabelPackageProvider().CreatePackage(builder);
    ASSERT_EQ(builder.viewManagers.count(u"LabelViewManager"), 1u);
    EXPECT_TRUE(builder.modules.empty());
    auto const& provide = builder.viewManagers[u"LabelViewManager"];
    const std::shared_ptr<IViewManager> manager = provide();
    EXPECT_NE(provide(), manager);
    EXPECT_EQ(manager->Name(), u"Label");

    auto properties = try_as<IViewManagerWithNativeProperties>(manager);
    ASSERT_TRUE(properties);
    std::vector<hstring> declared;
    const auto nativeProps = properties->NativeProps();
    for (auto const& [name, type] : *nativeProps) {
        declared.push_back(name);
    }
    EXPECT_EQ(declared, (std::vector<hstring>{u"text", u"color", u"bold"}));
    JSValueTreeReader update(JSValueObject{{"text", "hi"}});
    properties->UpdateProperties(manager->CreateView(), update);
    EXPECT_EQ(try_as<LabelViewManager>(manager)->lastProperties, (JSValueObject{{"text", "hi"}}));

    // The host collects the constants inside an object of its own.
    auto events = try_as<IViewManagerWithExportedEventTypeConstants>(manager);
    ASSERT_TRUE(events);
    EXPECT_FALSE(events->ExportedCustomDirectEventTypeConstants());
    JSValueTreeWriter constants;
    constants.WriteObjectBegin();
    events->ExportedCustomBubblingEventTypeConstants()(constants);
    constants.WriteObjectEnd();
    EXPECT_EQ(constants.TakeValue(),
              JSValue(JSValueObject{{"topPress", JSValueObject{{"registrationName", "onPress"}}}}));

    auto commands = try_as<IViewManagerWithCommands>(manager);
    ASSERT_TRUE(commands);
    uint32_t index = 0;
    EXPECT_TRUE(commands->Commands()->IndexOf(u"blink", index));

    auto withContext = try_as<IViewManagerWithReactContext>(manager);
    ASSERT_TRUE(withContext);
    EXPECT_FALSE(withContext->ReactContext());
}
