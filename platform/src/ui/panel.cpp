/*
 * Keeps the child list in step with the Adopt and Orphan calls: a child is adopted before it is
 * stored, and orphaned before the list is cleared.
 */
#include "platform/ui/panel.h"

namespace platform::ui {

void Panel::AppendChild(std::shared_ptr<UIElement> child) {
    Adopt(*child);
    children_.push_back(std::move(child));
}

void Panel::ClearChildren() {
    for (auto const& child : children_) {
        Orphan(*child);
    }
    children_.clear();
}

void Panel::ReplaceChildren(std::vector<std::shared_ptr<UIElement>> children) {
    ClearChildren();
    children_.reserve(children.size());
    for (auto& child : children) {
        AppendChild(std::move(child));
    }
}

} // namespace platform::ui
