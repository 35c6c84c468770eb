#pragma once
// React Native's Modal ("RCTModalHostView"): what it holds is a layer over the whole root
// view, drawn over everything else in the window and taking the pointer from what lies
// below (the window's overlays). Layout gives its content the root view's size wherever
// the Modal sits in the tree. Once laid out it shows ("topShow"); Escape asks the script to
// close the topmost one ("topRequestClose"), as the back button does on a phone. It takes
// the keyboard's focus away from what lies below.

#include "platform/react/core/flex_panel.h"
#include "platform/react/react_context.h"
#include "platform/ui/window.h"

#include <memory>

namespace platform::react::core {

class ReactModalHost final : public FlexPanel {
public:
    explicit ReactModalHost(react::ReactContext context) : context_(std::move(context)) {}
    ~ReactModalHost() override;

    // Over `window`'s content from now on: the registry shows it once it is laid out.
    void Show(std::shared_ptr<ui::Window> const& window);
    // Taken off its window (the script unmounted it).
    void Hide();

private:
    void Send(char16_t const* event);

    react::ReactContext context_;
    std::weak_ptr<ui::Window> window_;
    event_token escape_{};
};

} // namespace platform::react::core
