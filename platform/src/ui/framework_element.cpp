#include "platform/ui/framework_element.h"

namespace platform::ui {

namespace {

std::shared_ptr<FrameworkElement> FindBelow(std::shared_ptr<UIElement> const& element,
                                            hstring const& name) {
    auto fe = std::dynamic_pointer_cast<FrameworkElement>(element);
    if (fe && fe->Name() == name) {
        return fe;
    }
    for (auto const& child : element->VisualChildren()) {
        if (child) {
            if (auto found = FindBelow(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<FrameworkElement> FrameworkElement::FindName(hstring const& name) {
    if (name.empty()) {
        return nullptr;
    }
    // Names are unique within the tree a markup file builds, so the whole tree from
    // its root is the scope.
    std::shared_ptr<UIElement> root = get_strong<UIElement>();
    while (auto parent = root->Parent()) {
        root = parent;
    }
    return FindBelow(root, name);
}

} // namespace platform::ui
