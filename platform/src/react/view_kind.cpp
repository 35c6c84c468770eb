/*
 * Implements a view manager on top of a kind, which holds the property types, event names,
 * commands and functions for one sort of view. The manager answers questions about the view from
 * those tables and passes property changes and commands on to the kind's functions.
 * CommonViewProps supplies a list of widely shared properties that a kind can declare.
 */
#include "platform/react/view_kind.h"

#include "platform/react/js_value_tree_reader.h"
#include "platform/ui/ui_element.h"

namespace platform::react {

std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> ViewKindManager::NativeProps() {
    auto props = std::make_shared<MapView<hstring, ViewManagerPropertyType>>();
    for (auto const& [name, type] : kind_.props) {
        props->Insert(name, type);
    }
    return props;
}

void ViewKindManager::UpdateProperties(std::shared_ptr<IInspectable> const& view,
                                       IJSValueReader& propertyMapReader) {
    // Keys go to the kind one by one, without a check against the declared types, so apply has to
    // cope with unknown names and unexpected values. It is called untested, unlike the command
    // function, so a kind must supply it.
    for (auto const& [key, value] : ReadObject(propertyMapReader)) {
        kind_.apply(*view, key, value);
    }
    // One invalidation follows the whole batch, whichever properties changed. A view that is not a
    // UIElement has no layout to redo.
    if (auto element = try_as<ui::UIElement>(view)) {
        element->InvalidateLayout();
    }
}

ConstantProviderDelegate ViewKindManager::ExportedCustomDirectEventTypeConstants() {
    // The events are copied into the delegate, so it may outlive this manager. It writes members
    // alone, and the caller opens and closes the object around them: an event "topChange" with
    // handler "onChange" becomes "topChange": {"registrationName": "onChange"}.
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

std::shared_ptr<IVectorView<hstring>> ViewKindManager::Commands() {
    return std::make_shared<VectorView<hstring>>(kind_.commands);
}

void ViewKindManager::DispatchCommand(std::shared_ptr<IInspectable> const& view,
                                      hstring const& commandId, IJSValueReader& commandArgsReader) {
    // Read even when the kind takes no commands, so the reader is always moved past the arguments.
    auto args = JSValue::ReadFrom(commandArgsReader);
    if (kind_.command) {
        kind_.command(*view, to_string(commandId), args);
    }
}

// Listing a name declares it and its type; giving it an effect is up to the kind's apply. Start,
// end and block variants are separate entries, not resolved to left, right, top or bottom here.
// onLayout is Boolean because the script sends whether a handler exists, not the function.
PropertyList CommonViewProps() {
    using Type = ViewManagerPropertyType;
    return {{u"backgroundColor", Type::Color},
            {u"borderColor", Type::Color},
            {u"borderTopColor", Type::Color},
            {u"borderRightColor", Type::Color},
            {u"borderBottomColor", Type::Color},
            {u"borderLeftColor", Type::Color},
            {u"borderStartColor", Type::Color},
            {u"borderEndColor", Type::Color},
            {u"borderBlockColor", Type::Color},
            {u"borderBlockStartColor", Type::Color},
            {u"borderBlockEndColor", Type::Color},
            {u"borderWidth", Type::Number},
            {u"borderTopWidth", Type::Number},
            {u"borderRightWidth", Type::Number},
            {u"borderBottomWidth", Type::Number},
            {u"borderLeftWidth", Type::Number},
            {u"borderStartWidth", Type::Number},
            {u"borderEndWidth", Type::Number},
            {u"borderRadius", Type::Number},
            {u"borderTopLeftRadius", Type::Number},
            {u"borderTopRightRadius", Type::Number},
            {u"borderBottomLeftRadius", Type::Number},
            {u"borderBottomRightRadius", Type::Number},
            {u"borderTopStartRadius", Type::Number},
            {u"borderTopEndRadius", Type::Number},
            {u"borderBottomStartRadius", Type::Number},
            {u"borderBottomEndRadius", Type::Number},
            {u"borderStartStartRadius", Type::Number},
            {u"borderStartEndRadius", Type::Number},
            {u"borderEndStartRadius", Type::Number},
            {u"borderEndEndRadius", Type::Number},
            {u"borderStyle", Type::String},
            {u"opacity", Type::Number},
            {u"accessible", Type::Boolean},
            {u"accessibilityLabel", Type::String},
            {u"accessibilityHint", Type::String},
            {u"accessibilityRole", Type::String},
            {u"accessibilityState", Type::Map},
            {u"accessibilityValue", Type::Map},
            {u"testID", Type::String},
            {u"nativeID", Type::String},
            {u"pointerEvents", Type::String},
            {u"hitSlop", Type::Map},
            {u"focusable", Type::Boolean},
            {u"collapsable", Type::Boolean},
            {u"onLayout", Type::Boolean}};
}

} // namespace platform::react
