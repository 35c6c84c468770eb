/*
 * Listens to a root view's KeyDown for as long as the object lives and sends each named key, with
 * its modifiers, to the nearest of the script's views.
 */
#include "key_dispatcher.h"

#include "platform/react/react_root_view.h"
#include "view_registry.h"

namespace platform::react::detail {

KeyDispatcher::KeyDispatcher(ViewRegistry const& views, std::shared_ptr<ReactRootView> const& root,
                             Send send)
    : views_(views), root_(root), send_(std::move(send)) {
    keyDown_ = root->KeyDown.add([this](std::shared_ptr<IInspectable> const&,
                                        ui::KeyRoutedEventArgs& args) {
        const std::string name = ui::KeyName(args.Key);
        if (name.empty()) {
            return;
        }
        int64_t tag = 0;
        // Tag 0 means the element is not one of the script's views. For a plain element inside
        // view 7, the first lookup gives 0, its parent gives 7 and the walk stops.
        for (auto element = args.OriginalSource; element && tag == 0; element = element->Parent()) {
            tag = views_.TagOf(element.get());
        }
        if (tag == 0) {
            return;
        }
        const auto held = [&args](ui::VirtualKeyModifiers one) {
            return (uint32_t(args.Modifiers) & uint32_t(one)) != 0;
        };
        send_(tag, JSValueObject{
                       {"key", name},
                       {"ctrlKey", held(ui::VirtualKeyModifiers::Control)},
                       {"shiftKey", held(ui::VirtualKeyModifiers::Shift)},
                       {"altKey", held(ui::VirtualKeyModifiers::Menu)},
                       {"metaKey", held(ui::VirtualKeyModifiers::Windows)},
                   });
    });
}

KeyDispatcher::~KeyDispatcher() {
    // The handler captures this object, so it must be removed while the root view still lives.
    if (auto root = root_.lock()) {
        root->KeyDown.remove(keyDown_);
    }
}

} // namespace platform::react::detail
