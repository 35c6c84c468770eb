#include "platform/react/react_root_view.h"

#include <cmath>

namespace platform::react {

void ReactRootView::ReactNativeHost(std::shared_ptr<react::ReactNativeHost> host) {
    host_ = std::move(host);
    if (host_) {
        host_->AttachRootView(*this);
    }
}

ui::Size ReactRootView::MeasureOverride(ui::Size available) {
    if (flexLayout_ && std::isfinite(available.Width) && std::isfinite(available.Height)) {
        flexLayout_(available);
    }
    return FlexPanel::MeasureOverride(available);
}

} // namespace platform::react
