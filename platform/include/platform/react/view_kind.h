#pragma once
// A view manager made from a description: the class name the script makes its views by,
// how a view is made, the properties it declares and how it takes each, its direct events
// and its commands. The platform's own views are served so, and a package's may be.

#include "platform/react/js_value.h"
#include "platform/react/view_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::react {

using PropertyList = std::vector<std::pair<hstring, ViewManagerPropertyType>>;

struct ViewKind {
    hstring name;
    std::function<std::shared_ptr<IInspectable>(ReactContext const& context)> create;
    PropertyList props;
    // Takes one property: its key, and its value (null when the script takes it back).
    std::function<void(IInspectable& view, std::string const& key, JSValue const& value)> apply;
    // Direct event types: native name ("topLoad") and handler name ("onLoad").
    std::vector<std::pair<hstring, hstring>> events;
    std::vector<hstring> commands = {};
    std::function<void(IInspectable& view, std::string const& name, JSValue const& args)> command =
        {};
};

class ViewKindManager final : public Object,
                              public IViewManager,
                              public IViewManagerWithReactContext,
                              public IViewManagerWithNativeProperties,
                              public IViewManagerWithExportedEventTypeConstants,
                              public IViewManagerWithCommands {
public:
    explicit ViewKindManager(ViewKind kind) : kind_(std::move(kind)) {}

    hstring Name() override { return kind_.name; }
    std::shared_ptr<IInspectable> CreateView() override { return kind_.create(context_); }

    react::ReactContext ReactContext() override { return context_; }
    void SetReactContext(react::ReactContext context) override { context_ = std::move(context); }

    std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> NativeProps() override;
    // Each property through the kind's `apply`; then the view is laid out and drawn again.
    void UpdateProperties(std::shared_ptr<IInspectable> const& view,
                          IJSValueReader& propertyMapReader) override;

    ConstantProviderDelegate ExportedCustomBubblingEventTypeConstants() override { return nullptr; }
    ConstantProviderDelegate ExportedCustomDirectEventTypeConstants() override;

    std::shared_ptr<IVectorView<hstring>> Commands() override;
    void DispatchCommand(std::shared_ptr<IInspectable> const& view, hstring const& commandId,
                         IJSValueReader& commandArgsReader) override;

private:
    ViewKind kind_;
    react::ReactContext context_;
};

// The properties every view declares: its box, accessibility, and how it takes pointers.
PropertyList CommonViewProps();

} // namespace platform::react
