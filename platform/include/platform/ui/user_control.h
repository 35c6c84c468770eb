/*
 * A control that holds one shared content element, null until set, and overrides the list of
 * elements directly below it.
 */
#pragma once

#include "platform/ui/control.h"

namespace platform::ui {

class UserControl : public Control {
public:
    std::shared_ptr<UIElement> Content() const { return content_; }
    void Content(std::shared_ptr<UIElement> value);

    std::vector<std::shared_ptr<UIElement>> VisualChildren() const override;

private:
    std::shared_ptr<UIElement> content_;
};

} // namespace platform::ui
