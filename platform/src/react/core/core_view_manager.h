#pragma once
// What the platform's own view managers are made of: each is a CoreKind (the class name
// the script makes its views by, how a view is made, the properties it declares and how
// it takes them, its direct events and its commands) served by one CoreViewManager.

#include "platform/react/js_value.h"
#include "platform/react/view_manager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::react::core {

using Props = std::vector<std::pair<hstring, ViewManagerPropertyType>>;

struct CoreKind {
    hstring name;
    std::shared_ptr<IInspectable> (*create)(ReactContext const& context);
    Props props;
    // Takes one property: its key, and its value (null when the script takes it back).
    void (*apply)(IInspectable& view, std::string const& key, JSValue const& value);
    // Direct event types: native name and handler name.
    std::vector<std::pair<hstring, hstring>> events;
    std::vector<hstring> commands = {};
    void (*command)(IInspectable& view, std::string const& name, JSValue const& args) = nullptr;
};

class CoreViewManager final : public Object,
                              public IViewManager,
                              public IViewManagerWithReactContext,
                              public IViewManagerWithNativeProperties,
                              public IViewManagerWithExportedEventTypeConstants,
                              public IViewManagerWithCommands {
public:
    explicit CoreViewManager(CoreKind kind) : kind_(std::move(kind)) {}

    hstring Name() override { return kind_.name; }
    std::shared_ptr<IInspectable> CreateView() override { return kind_.create(context_); }

    react::ReactContext ReactContext() override { return context_; }
    void SetReactContext(react::ReactContext context) override { context_ = std::move(context); }

    std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> NativeProps() override;
    void UpdateProperties(std::shared_ptr<IInspectable> const& view,
                          IJSValueReader& propertyMapReader) override;

    ConstantProviderDelegate ExportedCustomBubblingEventTypeConstants() override { return nullptr; }
    ConstantProviderDelegate ExportedCustomDirectEventTypeConstants() override;

    std::shared_ptr<IVectorView<hstring>> Commands() override;
    void DispatchCommand(std::shared_ptr<IInspectable> const& view, hstring const& commandId,
                         IJSValueReader& commandArgsReader) override;

private:
    CoreKind kind_;
    react::ReactContext context_;
};

// The properties every view declares: its box, accessibility, and how it takes pointers.
Props ViewProps();

// The kinds beside View, Text and TextInput, each with the view's properties added.
// "RCTScrollView" (ScrollView, and the lists built on it; its content is a View).
CoreKind ScrollViewKind(Props const& viewProps);
// "RCTSwitch" (Switch).
CoreKind SwitchKind(Props const& viewProps);
// "RCTActivityIndicatorView" (ActivityIndicator).
CoreKind ActivityIndicatorKind(Props const& viewProps);
// "RCTImageView" (Image, ImageBackground).
CoreKind ImageKind(Props const& viewProps);
// "RCTModalHostView" (Modal).
CoreKind ModalKind(Props const& viewProps);

} // namespace platform::react::core
