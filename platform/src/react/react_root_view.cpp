#include "platform/react/react_root_view.h"

namespace platform::react {

void ReactRootView::ReactNativeHost(std::shared_ptr<react::ReactNativeHost> host) {
    host_ = std::move(host);
    if (host_) {
        host_->AttachRootView(*this);
    }
}

} // namespace platform::react
