/*
 * One object answers for several view manager interfaces, each covering one part of a view's life:
 * creation, context, properties, events and commands. The stored context is its only state, set
 * through SetReactContext and read when a view is created. Updates and commands act on the view
 * passed in, so one manager serves any number of views.
 */
#pragma once
// How the script's "Vellum" views are made and driven: one VellumControl per view,
// the declared properties, the "topChange" event type and the "setPage" command.

#include "LiveObject.h"
#include "platform/object.h"
#include "platform/react/view_manager.h"

namespace Vellum {

class VellumViewManager final : public platform::Object,
                                public platform::react::IViewManager,
                                public platform::react::IViewManagerWithReactContext,
                                public platform::react::IViewManagerWithNativeProperties,
                                public platform::react::IViewManagerWithExportedEventTypeConstants,
                                public platform::react::IViewManagerWithCommands,
                                LiveObject {
public:
    // IViewManager
    platform::hstring Name() override;
    // Each call makes a new control.
    std::shared_ptr<platform::IInspectable> CreateView() override;

    // IViewManagerWithReactContext
    platform::react::ReactContext ReactContext() override;
    void SetReactContext(platform::react::ReactContext context) override;

    // IViewManagerWithNativeProperties
    std::shared_ptr<platform::IMapView<platform::hstring, platform::react::ViewManagerPropertyType>>
    NativeProps() override;
    // The reader is handed to the control, which does the reading of the property map.
    void UpdateProperties(std::shared_ptr<platform::IInspectable> const& view,
                          platform::react::IJSValueReader& propertyMapReader) override;

    // IViewManagerWithExportedEventTypeConstants
    platform::react::ConstantProviderDelegate ExportedCustomBubblingEventTypeConstants() override;
    // Returns null, as no direct events are declared.
    platform::react::ConstantProviderDelegate ExportedCustomDirectEventTypeConstants() override;

    // IViewManagerWithCommands
    std::shared_ptr<platform::IVectorView<platform::hstring>> Commands() override;
    // Arguments stay in the reader until the control takes them.
    void DispatchCommand(std::shared_ptr<platform::IInspectable> const& view,
                         platform::hstring const& commandId,
                         platform::react::IJSValueReader& commandArgsReader) override;

private:
    // Default-constructed until SetReactContext is called.
    platform::react::ReactContext reactContext_;
};

} // namespace Vellum
