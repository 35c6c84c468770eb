/*
 * Describes the view kind "RCTActivityIndicatorView": the caller's properties plus three more, a
 * factory for the object, and the function that carries property values to it.
 */
#include "core_view_manager.h"
#include "platform/react/core/box_look.h"
#include "platform/react/core/react_activity_indicator.h"

namespace platform::react::core {

namespace {

void ApplyActivityIndicator(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& view = dynamic_cast<ReactActivityIndicator&>(object);
    // Null restores the default: true for both flags, no colour of its own. The test comes first,
    // so null never reaches AsBoolean.
    const bool unset = value.Type() == JSValueType::Null;
    if (key == "animating") {
        view.Animating = unset || value.AsBoolean();
    } else if (key == "hidesWhenStopped") {
        view.HidesWhenStopped = unset || value.AsBoolean();
    } else if (key == "color") {
        // Only null clears the colour: a value that is not a number still sets one, the default
        // ui::Color that ColorOf returns.
        view.Color = unset ? std::nullopt : std::optional(ColorOf(value));
    }
}

} // namespace

CoreKind ActivityIndicatorKind(Props const& viewProps) {
    using Type = ViewManagerPropertyType;
    Props props = viewProps;
    // These names must match the keys compared in ApplyActivityIndicator, which ignores others.
    props.insert(props.end(), {{u"animating", Type::Boolean},
                               {u"hidesWhenStopped", Type::Boolean},
                               {u"color", Type::Color}});
    return CoreKind{u"RCTActivityIndicatorView",
                    [](ReactContext const&) -> std::shared_ptr<IInspectable> {
                        return std::make_shared<ReactActivityIndicator>();
                    },
                    std::move(props),
                    &ApplyActivityIndicator,
                    {}};
}

} // namespace platform::react::core
