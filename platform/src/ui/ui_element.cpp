#include "platform/ui/ui_element.h"

namespace platform::ui {

Point UIElement::WindowOrigin() const {
    Point origin = offset_;
    for (auto p = Parent(); p; p = p->Parent()) {
        origin.X += p->offset_.X;
        origin.Y += p->offset_.Y;
    }
    return origin;
}

void UIElement::Adopt(UIElement& child) {
    if (auto old = child.Parent(); old && old.get() != this) {
        old->Orphan(child);
    }
    child.parent_ = get_weak<UIElement>();
}

void UIElement::Orphan(UIElement& child) {
    child.parent_.reset();
}

} // namespace platform::ui
