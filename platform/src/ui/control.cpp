#include "platform/ui/control.h"

#include "platform/ui/window.h"

namespace platform::ui {

bool Control::Focus(ui::FocusState state) {
    if (state == ui::FocusState::Unfocused) {
        return false;
    }
    focusState_ = state;
    if (auto window = OwnerWindow()) {
        window->FocusMoved(get_strong<Control>());
    }
    return true;
}

} // namespace platform::ui
