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
    // Only what some handler hears of: a pass over a million page images would
    // otherwise note a million changes nobody reads.
    if (current != nullptr && !element.SizeChanged.empty()) {
        current->changes_.push_back({element.get_weak<FrameworkElement>(), {previous, now}});
    }
}

} // namespace platform::ui::detail
