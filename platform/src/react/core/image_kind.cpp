/*
 * Describes the image view kind: its factory, the properties added to the view's, the function
 * that applies them and the load events it can raise. Properties go to the image's box first, then
 * to the image's own setters, and changes to the box or the resize mode also invalidate its
 * layout.
 */
#include "core_view_manager.h"
#include "platform/react/core/box_look.h"
#include "platform/react/core/react_image.h"

namespace platform::react::core {

namespace {

// Null, other non-strings and unknown words all give Cover, so taking the property back restores
// that mode.
ResizeMode ResizeModeOf(JSValue const& value) {
    const std::string mode = value.Type() == JSValueType::String ? value.AsString() : "";
    return mode == "contain"   ? ResizeMode::Contain
           : mode == "stretch" ? ResizeMode::Stretch
           : mode == "center"  ? ResizeMode::Center
           : mode == "repeat"  ? ResizeMode::Repeat
                               : ResizeMode::Cover;
}

void ApplyImage(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& image = dynamic_cast<ReactImage&>(object);
    if (image.Box.Apply(key, value)) {
        // Unlike a plain view, an image uses the result of Apply: a key the box took must also
        // invalidate the layout.
        image.InvalidateLayout();
    } else if (key == "source") {
        image.SetSource(value);
    } else if (key == "defaultSource") {
        image.SetDefaultSource(value);
    } else if (key == "resizeMode") {
        image.Mode = ResizeModeOf(value);
        // Mode is a plain field, so assigning it triggers nothing and the layout has to be
        // invalidated by hand.
        image.InvalidateLayout();
    } else if (key == "tintColor") {
        // Null becomes nullopt, which keeps "no tint" apart from any actual colour, a transparent
        // one included.
        image.SetTintColor(value.Type() == JSValueType::Null ? std::nullopt
                                                             : std::optional(ColorOf(value)));
    } else if (key == "blurRadius") {
        image.SetBlurRadius(NumberOf(value, 0));
    }
}

} // namespace

CoreKind ImageKind(Props const& viewProps) {
    using Type = ViewManagerPropertyType;
    Props props = viewProps;
    // The names must match the keys compared in ApplyImage.
    props.insert(props.end(), {{u"source", Type::Array},
                               {u"defaultSource", Type::ImageSource},
                               {u"resizeMode", Type::String},
                               {u"tintColor", Type::Color},
                               {u"blurRadius", Type::Number}});
    return CoreKind{u"RCTImageView",
                    [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                        return std::make_shared<ReactImage>(context);
                    },
                    std::move(props),
                    &ApplyImage,
                    {{u"topLoadStart", u"onLoadStart"},
                     {u"topProgress", u"onProgress"},
                     {u"topError", u"onError"},
                     {u"topPartialLoad", u"onPartialLoad"},
                     {u"topLoad", u"onLoad"},
                     {u"topLoadEnd", u"onLoadEnd"}}};
}

} // namespace platform::react::core
