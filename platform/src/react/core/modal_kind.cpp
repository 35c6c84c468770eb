/*
 * Describes the modal view kind: it creates a ReactModalHost, accepts the view's properties plus
 * those about presentation, and maps four events to their script handlers.
 */
#include "core_view_manager.h"
#include "platform/react/core/react_modal_host.h"

namespace platform::react::core {

CoreKind ModalKind(Props const& viewProps) {
    using Type = ViewManagerPropertyType;
    Props props = viewProps;
    // What the script says of its presentation; a desktop window shows every kind the same.
    props.insert(props.end(), {{u"animationType", Type::String},
                               {u"presentationStyle", Type::String},
                               {u"transparent", Type::Boolean},
                               {u"visible", Type::Boolean},
                               {u"identifier", Type::Number}});
    // The apply function is empty, so neither the view's properties nor the ones added above reach
    // the host through it. They are still listed as properties of the kind. The context goes to
    // the host when it is created.
    return CoreKind{u"RCTModalHostView",
                    [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                        return std::make_shared<ReactModalHost>(context);
                    },
                    std::move(props),
                    [](IInspectable&, std::string const&, JSValue const&) {},
                    {{u"topRequestClose", u"onRequestClose"},
                     {u"topShow", u"onShow"},
                     {u"topDismiss", u"onDismiss"},
                     {u"topOrientationChange", u"onOrientationChange"}}};
}

} // namespace platform::react::core
