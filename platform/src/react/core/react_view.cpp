#include "platform/react/core/react_view.h"

namespace platform::react::core {

ReactView::ReactView(react::ReactContext context) : context_(std::move(context)) {
    Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
        if (Pressable && !Disabled && context_) {
            context_.DispatchEvent(get_strong<IInspectable>(), u"topPress", [](auto&) {});
            args.Handled = true;
        }
    });
}

void ReactView::DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                         imaging::PixelRect clip) const {
    Box.DrawInto(frame, bounds, clip);
}

} // namespace platform::react::core
