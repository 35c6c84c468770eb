#pragma once

#include "platform/ui/ui_element.h"

#include <memory>

namespace platform::ui::detail {

// Raises the event on the element and then its ancestors until one marks it handled.
template <class Args>
void Bubble(std::shared_ptr<UIElement> element, UIElement::RoutedEvent<Args> UIElement::*event,
            Args& args) {
    for (; element && !args.Handled; element = element->Parent()) {
        ((*element).*event)(element, args);
    }
}

} // namespace platform::ui::detail
