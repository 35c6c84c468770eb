/*
 * Links elements to their parents through weak references, and follows those links upward to add
 * up offsets, to find the window that the root alone refers to, and to ask it for layout.
 */
#include "platform/ui/ui_element.h"

#include "platform/ui/window.h"

namespace platform::ui {

Point UIElement::WindowOrigin() const {
    Point origin = offset_;
    for (auto p = Parent(); p; p = p->Parent()) {
        origin.X += p->offset_.X;
        origin.Y += p->offset_.Y;
    }
    return origin;
}

std::shared_ptr<Window> UIElement::OwnerWindow() const {
    const UIElement* root = this;
    while (auto parent = root->parent_.lock()) {
        root = parent.get();
    }
    return root->window_.lock();
}

void UIElement::InvalidateLayout() {
    if (auto window = OwnerWindow()) {
        window->InvalidateLayout();
    }
}

void UIElement::Adopt(UIElement& child) {
    // The old parent lets go first, while it can still reach its own window, so both the tree left
    // and the tree joined get laid out again.
    if (auto old = child.Parent(); old && old.get() != this) {
        old->Orphan(child);
    }
    child.parent_ = get_weak<UIElement>();
    InvalidateLayout();
}

void UIElement::Orphan(UIElement& child) {
    child.parent_.reset();
    InvalidateLayout();
}

} // namespace platform::ui
