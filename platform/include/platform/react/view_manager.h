#pragma once
// What the script runtime asks of the native side for one view type. A view manager
// implements IViewManager and any of the optional interfaces; the platform queries
// for each. Every call comes on the UI thread, and the React context is set before
// the first view is created.
//
// Views travel as IInspectable so that this contract does not depend on the UI
// element types; a view created here is a framework element.

#include "platform/collections.h"
#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/js_value_reader.h"
#include "platform/react/js_value_writer.h"
#include "platform/react/react_context.h"

#include <memory>

namespace platform::react {

// How the script side should treat a declared property's value.
enum class ViewManagerPropertyType {
    Boolean = 0,
    Number = 1,
    String = 2,
    Array = 3,
    Map = 4,
    Color = 5,
    Function = 6,
    // An image's source: an address, or an asset the script bundled.
    ImageSource = 7
};

struct IViewManager : virtual IInspectable {
    // The view type name the script mounts.
    virtual hstring Name() = 0;
    virtual std::shared_ptr<IInspectable> CreateView() = 0;
};

struct IViewManagerWithReactContext : virtual IInspectable {
    virtual platform::react::ReactContext ReactContext() = 0;
    virtual void SetReactContext(platform::react::ReactContext context) = 0;
};

struct IViewManagerWithNativeProperties : virtual IInspectable {
    // The properties the script may set, in declaration order, with their types.
    virtual std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> NativeProps() = 0;
    // `propertyMapReader` is positioned on an object of property names and values.
    virtual void UpdateProperties(std::shared_ptr<IInspectable> const& view,
                                  IJSValueReader& propertyMapReader) = 0;
};

struct IViewManagerWithExportedEventTypeConstants : virtual IInspectable {
    virtual ConstantProviderDelegate ExportedCustomBubblingEventTypeConstants() = 0;
    virtual ConstantProviderDelegate ExportedCustomDirectEventTypeConstants() = 0;
};

struct IViewManagerWithCommands : virtual IInspectable {
    virtual std::shared_ptr<IVectorView<hstring>> Commands() = 0;
    // `commandArgsReader` is positioned on the command's argument array.
    virtual void DispatchCommand(std::shared_ptr<IInspectable> const& view,
                                 hstring const& commandId, IJSValueReader& commandArgsReader) = 0;
};

} // namespace platform::react
