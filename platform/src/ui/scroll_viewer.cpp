#include "platform/ui/scroll_viewer.h"

#include "platform/dispatcher.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

double Clamp(double value, double limit) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, limit);
}

} // namespace

void ScrollViewer::Content(std::shared_ptr<UIElement> value) {
    if (content_) {
        Orphan(*content_);
    }
    content_ = std::move(value);
    if (content_) {
        Adopt(*content_);
    }
}

double ScrollViewer::ScrollableWidth() const {
    return std::max(0.0, double(extent_.Width) - double(viewport_.Width));
}

double ScrollViewer::ScrollableHeight() const {
    return std::max(0.0, double(extent_.Height) - double(viewport_.Height));
}

bool ScrollViewer::ChangeView(std::optional<double> horizontalOffset,
                              std::optional<double> verticalOffset, std::optional<float>, bool) {
    const double h =
        horizontalOffset ? Clamp(*horizontalOffset, ScrollableWidth()) : horizontalOffset_;
    const double v = verticalOffset ? Clamp(*verticalOffset, ScrollableHeight()) : verticalOffset_;
    const bool moved = h != horizontalOffset_ || v != verticalOffset_;
    horizontalOffset_ = h;
    verticalOffset_ = v;
    if (moved) {
        // As on the real platform, the view reports its change after the call returns.
        Dispatcher::RequireCurrent().Post([weak = get_weak<ScrollViewer>()] {
            if (auto self = weak.lock()) {
                self->ViewChanged(self, ScrollViewerViewChangedEventArgs{false});
            }
        });
    }
    return true;
}

std::vector<std::shared_ptr<UIElement>> ScrollViewer::VisualChildren() const {
    if (content_) {
        return {content_};
    }
    return {};
}

} // namespace platform::ui
