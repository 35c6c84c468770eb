#include "layout_pass.h"

namespace platform::ui::detail {

namespace {
thread_local LayoutPass* current = nullptr;
}

LayoutPass::LayoutPass() : outer_(current) {
    current = this;
}

LayoutPass::~LayoutPass() {
    current = outer_;
}

void NoteSizeChange(FrameworkElement& element, Size previous, Size now) {
    if (current != nullptr) {
        current->changes_.push_back({element.get_weak<FrameworkElement>(), {previous, now}});
    }
}

} // namespace platform::ui::detail
