#pragma once

#include "platform/ui/brush.h"
#include "platform/ui/framework_element.h"
#include "platform/ui/routed_events.h"

#include <memory>

namespace platform::ui {

class Control : public FrameworkElement {
public:
    std::shared_ptr<Brush> Background() const { return background_; }
    void Background(std::shared_ptr<Brush> value) { background_ = std::move(value); }

    ui::FocusState FocusState() const { return focusState_; }
    // Gives this control focus; false when it cannot take it.
    bool Focus(ui::FocusState state);

protected:
    // The focused control hears a key after the window's PreviewKeyDown handlers and
    // before the window scrolls with it, and the text typed while it has focus.
    virtual void OnKeyDown(KeyRoutedEventArgs&) {}
    virtual void OnCharacterReceived(TextInputEventArgs&) {}
    // Focus came or went (FocusState() tells which).
    virtual void OnFocusChanged() {}

private:
    friend class Window;
    std::shared_ptr<Brush> background_;
    ui::FocusState focusState_ = ui::FocusState::Unfocused;
};

} // namespace platform::ui
