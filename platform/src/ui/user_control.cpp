/*
 * Holds at most one child element, orphaning the old content before adopting the new so that
 * parent links follow the replacement.
 */
#include "platform/ui/user_control.h"

namespace platform::ui {

void UserControl::Content(std::shared_ptr<UIElement> value) {
    if (content_) {
        Orphan(*content_);
    }
    content_ = std::move(value);
    if (content_) {
        Adopt(*content_);
    }
}

std::vector<std::shared_ptr<UIElement>> UserControl::VisualChildren() const {
    if (content_) {
        return {content_};
    }
    return {};
}

} // namespace platform::ui
