#pragma once

#include "platform/ui/brush.h"
#include "platform/ui/framework_element.h"

#include <memory>

namespace platform::ui {

class Control : public FrameworkElement {
public:
    std::shared_ptr<Brush> Background() const { return background_; }
    void Background(std::shared_ptr<Brush> value) { background_ = std::move(value); }

    ui::FocusState FocusState() const { return focusState_; }
    // Gives this control focus; false when it cannot take it.
    bool Focus(ui::FocusState state);

private:
    friend class Window;
    std::shared_ptr<Brush> background_;
    ui::FocusState focusState_ = ui::FocusState::Unfocused;
};

} // namespace platform::ui
