/*
 * Gives a control focus: the old state is read before it is overwritten, so that OnFocusChanged
 * runs only when focus was absent before.
 */
#include "platform/ui/control.h"

#include "platform/ui/window.h"

namespace platform::ui {

bool Control::Focus(ui::FocusState state) {
    if (state == ui::FocusState::Unfocused) {
        return false;
    }
    const bool gained = focusState_ == ui::FocusState::Unfocused;
    focusState_ = state;
    if (auto window = OwnerWindow()) {
        window->FocusMoved(get_strong<Control>());
    }
    if (gained) {
        OnFocusChanged();
    }
    return true;
}

} // namespace platform::ui
