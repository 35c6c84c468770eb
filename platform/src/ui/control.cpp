#include "platform/ui/control.h"

namespace platform::ui {

bool Control::Focus(ui::FocusState state) {
    if (state == ui::FocusState::Unfocused) {
        return false;
    }
    focusState_ = state;
    return true;
}

} // namespace platform::ui
