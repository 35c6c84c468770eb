/*
 * Describes the on/off switch to the script side as a CoreKind: a factory for ReactSwitch, a
 * property setter and a command handler. Both handlers cast the object they get to ReactSwitch and
 * throw if it is something else. Properties and the setValue command write the same Value field,
 * so whichever comes last decides what the switch shows.
 */
#include "core_view_manager.h"
#include "platform/react/core/box_look.h"
#include "platform/react/core/react_switch.h"

namespace platform::react::core {

namespace {

// Null becomes an empty optional, which lets a script withdraw a colour it set earlier.
std::optional<ui::Color> OptionalColor(JSValue const& value) {
    return value.Type() == JSValueType::Null ? std::nullopt : std::optional(ColorOf(value));
}

void ApplySwitch(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& view = dynamic_cast<ReactSwitch&>(object);
    if (key == "value") {
        view.Value = value.AsBoolean();
    } else if (key == "disabled") {
        view.Disabled = value.AsBoolean();
    } else if (key == "onTintColor" || key == "trackColorForTrue") {
        // Two property names feed one field here and in the two colour branches below, so the one
        // applied last wins, and null under either name clears the colour.
        view.OnTrackColor = OptionalColor(value);
    } else if (key == "tintColor" || key == "trackColorForFalse") {
        view.OffTrackColor = OptionalColor(value);
    } else if (key == "thumbTintColor" || key == "thumbColor") {
        view.ThumbColor = OptionalColor(value);
    }
}

// "setValue" [value]: the script kept its own value over the user's tap.
void SwitchCommand(IInspectable& object, std::string const& command, JSValue const& args) {
    auto& view = dynamic_cast<ReactSwitch&>(object);
    // Without an argument the command leaves the switch as it is.
    if (command == "setValue" && !args.AsArray().empty()) {
        view.Value = args.AsArray()[0].AsBoolean();
        // ApplySwitch makes no such request after setting Value; the command makes its own.
        view.InvalidateLayout();
    }
}

} // namespace

CoreKind SwitchKind(Props const& viewProps) {
    using Type = ViewManagerPropertyType;
    Props props = viewProps;
    props.insert(props.end(), {{u"value", Type::Boolean},
                               {u"disabled", Type::Boolean},
                               {u"onTintColor", Type::Color},
                               {u"tintColor", Type::Color},
                               {u"thumbTintColor", Type::Color},
                               {u"thumbColor", Type::Color},
                               {u"trackColorForFalse", Type::Color},
                               {u"trackColorForTrue", Type::Color}});
    return CoreKind{u"RCTSwitch",
                    [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                        return std::make_shared<ReactSwitch>(context);
                    },
                    std::move(props),
                    &ApplySwitch,
                    {},
                    {u"setValue"},
                    &SwitchCommand};
}

} // namespace platform::react::core
