/*
 * Passes calls from views and modules on to the context handle, and decides what an empty handle
 * means. Dispatching a view's event without a handle throws, while a call into the script or an
 * emitted event is silently dropped.
 */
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

void ReactContext::CallJSFunction(hstring const& moduleName, hstring const& methodName,
                                  JSValueArgWriter const& args) const {
    if (handle_) {
        handle_->CallJSFunction(moduleName, methodName, args);
    }
}

void ReactContext::EmitJSEvent(hstring const& eventEmitterName, hstring const& eventName,
                               JSValueArgWriter const& args) const {
    if (handle_) {
        handle_->EmitJSEvent(eventEmitterName, eventName, args);
    }
}

} // namespace platform::react
