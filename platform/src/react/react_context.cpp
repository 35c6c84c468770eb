#include "platform/react/react_context.h"

#include "platform/hresult.h"

namespace platform::react {

void ReactContext::DispatchEvent(std::shared_ptr<IInspectable> const& view,
                                 hstring const& eventName, JSValueArgWriter const& args) const {
    if (!handle_) {
        throw hresult_error(hr::pointer, u"The view has no React context to dispatch events to.");
    }
    handle_->DispatchEvent(view, eventName, args);
}

} // namespace platform::react
