/*
 * Builds the description of a view class that the script reads, and answers which handler name an
 * event type stands for. Both draw on what a manager exports through its optional interfaces,
 * found by dynamic_cast, so a manager without one simply contributes nothing for it. Event types
 * come in two shapes, a bubbling one with a name per phase and a direct one with a single name,
 * and the helpers here build, convert and read them. Nothing is cached: the managers' providers
 * run again on each call.
 */
#include "view_config.h"

#include "platform/react/js_value_tree_writer.h"

namespace platform::react::detail {

namespace {

// The spelling, capitals included, is what the script receives in NativeProps. A value outside the
// enumeration falls through the switch and is sent as "String".
char const* TypeName(ViewManagerPropertyType type) {
    switch (type) {
    case ViewManagerPropertyType::Boolean:
        return "boolean";
    case ViewManagerPropertyType::Number:
        return "number";
    case ViewManagerPropertyType::String:
        return "String";
    case ViewManagerPropertyType::Array:
        return "Array";
    case ViewManagerPropertyType::Map:
        return "Map";
    case ViewManagerPropertyType::Color:
        return "Color";
    case ViewManagerPropertyType::Function:
        return "Function";
    case ViewManagerPropertyType::ImageSource:
        // The script resolves an asset's number into its address for this type.
        return "RCTImageSource";
    }
    return "String";
}

// The provider writes only members, since the enclosing object is opened and closed here. An empty
// provider gives an empty object, so callers can use AsObject on the result either way.
JSValue Constants(ConstantProviderDelegate const& provider) {
    JSValueTreeWriter writer;
    writer.WriteObjectBegin();
    if (provider) {
        provider(writer);
    }
    writer.WriteObjectEnd();
    return writer.TakeValue();
}

// "onChange" becomes {phasedRegistrationNames: {bubbled: "onChange", captured:
// "onChangeCapture"}}.
JSValue Bubbling(std::string const& handler) {
    return JSValueObject{{"phasedRegistrationNames",
                          JSValueObject{{"bubbled", handler}, {"captured", handler + "Capture"}}}};
}

JSValue Direct(std::string const& handler) {
    return JSValueObject{{"registrationName", handler}};
}

// An entry that already has phased names is copied as it is, even if it also has a
// registrationName. One with neither is left out of the result.
JSValue NormalizedBubbling(JSValue const& types) {
    JSValueObject normalized;
    for (auto const& [type, config] : types.AsObject()) {
        auto const& members = config.AsObject();
        if (members.contains("phasedRegistrationNames")) {
            normalized[type] = config;
        } else if (const auto name = members.find("registrationName"); name != members.end()) {
            normalized[type] = Bubbling(name->second.AsString());
        }
    }
    return normalized;
}

// Reads either shape, so a manager's exported types can be searched without being normalized
// first. For a phased entry the bubbling name is the answer, not the capturing one. An empty
// string means the type is not there or names no handler.
std::string HandlerIn(JSValue const& types, std::string const& eventType) {
    auto const& members = types.AsObject();
    const auto found = members.find(eventType);
    if (found == members.end()) {
        return {};
    }
    auto const& config = found->second.AsObject();
    if (const auto name = config.find("registrationName"); name != config.end()) {
        return name->second.AsString();
    }
    if (const auto phased = config.find("phasedRegistrationNames"); phased != config.end()) {
        auto const& names = phased->second.AsObject();
        if (const auto bubbled = names.find("bubbled"); bubbled != names.end()) {
            return bubbled->second.AsString();
        }
    }
    return {};
}

} // namespace

JSValue ViewConfigOf(IViewManager& manager) {
    JSValueObject config;
    JSValueObject props;
    if (auto* native = dynamic_cast<IViewManagerWithNativeProperties*>(&manager)) {
        const auto declared = native->NativeProps();
        for (auto const& [name, type] : *declared) {
            // The script gets the type's name under the property's name, not a value.
            props[to_string(name)] = TypeName(type);
        }
    }
    config["NativeProps"] = std::move(props);
    JSValueObject commands;
    if (auto* withCommands = dynamic_cast<IViewManagerWithCommands*>(&manager)) {
        // A command's number is its position in the manager's list, counted from 0, so reordering
        // that list changes the numbers the script is given.
        int64_t number = 0;
        const auto names = withCommands->Commands();
        for (auto const& command : *names) {
            commands[to_string(command)] = number++;
        }
    }
    config["Commands"] = std::move(commands);
    if (auto* events = dynamic_cast<IViewManagerWithExportedEventTypeConstants*>(&manager)) {
        // Only the bubbling types are converted: a lone registrationName is already the form a
        // direct event has. Both keys are missing when the manager exports no event types.
        config["bubblingEventTypes"] =
            NormalizedBubbling(Constants(events->ExportedCustomBubblingEventTypeConstants()));
        config["directEventTypes"] = Constants(events->ExportedCustomDirectEventTypeConstants());
    }
    config["Constants"] = JSValueObject{};
    // The base class is left without a base, as it would otherwise name itself.
    if (to_string(manager.Name()) != kBaseViewClass) {
        config["baseModuleName"] = kBaseViewClass;
    }
    return config;
}

// The keys are the event types native code sends and the values the handler properties the script
// sets. Types in the first list get a capturing name as well, and those in the second get just the
// one.
JSValue DefaultEventTypes() {
    JSValueObject bubbling;
    for (auto const& [type, handler] : {
             std::pair{"topTouchStart", "onTouchStart"},
             std::pair{"topTouchMove", "onTouchMove"},
             std::pair{"topTouchEnd", "onTouchEnd"},
             std::pair{"topTouchCancel", "onTouchCancel"},
             std::pair{"topFocus", "onFocus"},
             std::pair{"topBlur", "onBlur"},
             std::pair{"topChange", "onChange"},
             std::pair{"topSubmitEditing", "onSubmitEditing"},
             std::pair{"topEndEditing", "onEndEditing"},
             std::pair{"topKeyPress", "onKeyPress"},
             std::pair{"topKeyDown", "onKeyDown"},
             std::pair{"topClick", "onClick"},
         }) {
        bubbling[type] = Bubbling(handler);
    }
    JSValueObject direct;
    for (auto const& [type, handler] : {
             std::pair{"topLayout", "onLayout"},
             std::pair{"topAccessibilityAction", "onAccessibilityAction"},
             std::pair{"topAccessibilityTap", "onAccessibilityTap"},
             std::pair{"topMagicTap", "onMagicTap"},
             std::pair{"topAccessibilityEscape", "onAccessibilityEscape"},
         }) {
        direct[type] = Direct(handler);
    }
    return JSValueObject{{"bubblingEventTypes", std::move(bubbling)},
                         {"directEventTypes", std::move(direct)}};
}

std::string HandlerOf(IViewManager* manager, std::string const& eventType) {
    if (manager) {
        if (auto* events = dynamic_cast<IViewManagerWithExportedEventTypeConstants*>(manager)) {
            // The manager's own types come before the defaults, so a manager can give a common
            // event type another handler name. Within them bubbling types are searched before
            // direct ones, and the first name that is not empty wins.
            for (auto const& types :
                 {Constants(events->ExportedCustomBubblingEventTypeConstants()),
                  Constants(events->ExportedCustomDirectEventTypeConstants())}) {
                if (auto handler = HandlerIn(types, eventType); !handler.empty()) {
                    return handler;
                }
            }
        }
    }
    // Reached with no manager, or when its types lack the event. "topLayout" is not among the
    // bubbling defaults, so the second round finds "onLayout" among the direct ones.
    auto const defaults = DefaultEventTypes();
    for (auto const& kind : {"bubblingEventTypes", "directEventTypes"}) {
        if (auto handler = HandlerIn(defaults.AsObject().at(kind), eventType); !handler.empty()) {
            return handler;
        }
    }
    return {};
}

} // namespace platform::react::detail
