/*
 * Serves the view manager interfaces from one CoreKind record. What a manager declares comes from
 * the record's lists, and what differs by view goes through its function pointers. Updates and
 * commands arrive as readers and reach those functions as JSValues, with a view that must not be
 * null.
 */
#include "core_view_manager.h"

#include "platform/react/js_value_tree_reader.h"
#include "platform/ui/ui_element.h"

namespace platform::react::core {

std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> CoreViewManager::NativeProps() {
    auto props = std::make_shared<MapView<hstring, ViewManagerPropertyType>>();
    for (auto const& [name, type] : kind_.props) {
        props->Insert(name, type);
    }
    return props;
}

void CoreViewManager::UpdateProperties(std::shared_ptr<IInspectable> const& view,
                                       IJSValueReader& propertyMapReader) {
    for (auto const& [key, value] : ReadObject(propertyMapReader)) {
        kind_.apply(*view, key, value);
    }
    // Once after the whole update, however many keys it held; a view that is not a UIElement skips
    // it.
    if (auto element = try_as<ui::UIElement>(view)) {
        element->InvalidateLayout();
    }
}

ConstantProviderDelegate CoreViewManager::ExportedCustomDirectEventTypeConstants() {
    // The events are copied into the delegate, so it does not depend on this manager's lifetime.
    return [events = kind_.events](IJSValueWriter& writer) {
        for (auto const& [name, handler] : events) {
            writer.WritePropertyName(name);
            writer.WriteObjectBegin();
            writer.WritePropertyName(u"registrationName");
            writer.WriteString(handler);
            writer.WriteObjectEnd();
        }
    };
}

std::shared_ptr<IVectorView<hstring>> CoreViewManager::Commands() {
    return std::make_shared<VectorView<hstring>>(kind_.commands);
}

void CoreViewManager::DispatchCommand(std::shared_ptr<IInspectable> const& view,
                                      hstring const& commandId, IJSValueReader& commandArgsReader) {
    // The arguments are read even when the kind has no command function.
    auto args = JSValue::ReadFrom(commandArgsReader);
    if (kind_.command) {
        kind_.command(*view, to_string(commandId), args);
    }
}

} // namespace platform::react::core
