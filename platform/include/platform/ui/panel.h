/*
 * Shares ownership of an ordered list of child elements and reports that list as its visual
 * children.
 */
#pragma once

#include "platform/ui/framework_element.h"

namespace platform::ui {

class Panel : public FrameworkElement {
public:
    // Refers to the live list, so iterators may not survive a change; VisualChildren copies.
    const std::vector<std::shared_ptr<UIElement>>& Children() const { return children_; }
    void AppendChild(std::shared_ptr<UIElement> child);
    void ClearChildren();
    void ReplaceChildren(std::vector<std::shared_ptr<UIElement>> children);

    std::vector<std::shared_ptr<UIElement>> VisualChildren() const override { return children_; }

private:
    std::vector<std::shared_ptr<UIElement>> children_;
};

} // namespace platform::ui
