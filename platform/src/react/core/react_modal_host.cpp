/*
 * Shows its content as an overlay on a window and lets script decide when to close it. Show
 * attaches it to one window at a time, and Hide undoes both the overlay and the key handler.
 * Escape only sends topRequestClose; the overlay stays until Hide runs.
 */
#include "platform/react/core/react_modal_host.h"

#include "platform/react/js_value.h"

namespace platform::react::core {

ReactModalHost::~ReactModalHost() {
    Hide();
}

void ReactModalHost::Show(std::shared_ptr<ui::Window> const& window) {
    // Showing it again on the same window sends no second topShow.
    if (!window || window_.lock() == window) {
        return;
    }
    // Leaves the former window first, while window_ and escape_ still refer to it.
    Hide();
    window_ = window;
    window->AddOverlay(get_strong<ui::UIElement>());
    // What lies below takes no more typing.
    window->ClearFocus();
    escape_ = window->PreviewKeyDown.add(
        [this, weak = get_weak<ReactModalHost>()](std::shared_ptr<IInspectable> const&,
                                                  ui::KeyRoutedEventArgs& args) {
            const auto self = weak.lock();
            const auto window = window_.lock();
            if (!self || !window || args.Handled || args.Key != ui::VirtualKey::Escape) {
                return;
            }
            // The topmost overlay is asked first: only it closes.
            const auto overlays = window->Overlays();
            // The last overlay is the topmost. Overlays of other kinds are passed over, and the
            // first modal host found ends the search.
            for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
                if (std::dynamic_pointer_cast<ReactModalHost>(*it)) {
                    if (it->get() == this) {
                        args.Handled = true;
                        Send(u"topRequestClose");
                    }
                    return;
                }
            }
        });
    Send(u"topShow");
}

void ReactModalHost::Hide() {
    if (const auto window = window_.lock()) {
        window->RemoveOverlay(*this);
        window->PreviewKeyDown.remove(escape_);
    }
    window_.reset();
}

void ReactModalHost::Send(char16_t const* event) {
    if (context_) {
        context_.DispatchEvent(get_strong<IInspectable>(), event, [](IJSValueWriter& writer) {
            JSValue(JSValueObject{}).WriteTo(writer);
        });
    }
}

} // namespace platform::react::core
