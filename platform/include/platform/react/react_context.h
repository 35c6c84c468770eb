#pragma once
// The script instance as native views and modules see it: the way to send events to the
// script and to call into it.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/js_value_writer.h"

#include <memory>

namespace platform::react {

struct IReactContext : virtual IInspectable {
    // Sends the event `eventName` of `view` to the script with the payload `args`
    // writes. `args` is called before this returns, so it may refer to locals of the
    // caller. A failure to dispatch is raised as an hresult_error.
    virtual void DispatchEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                               JSValueArgWriter const& args) = 0;
    // Calls `methodName` of the script's JavaScript module `moduleName` with the argument
    // list `args` writes (an array). A context without a script (a tool's) drops it.
    virtual void CallJSFunction(hstring const& /*moduleName*/, hstring const& /*methodName*/,
                                JSValueArgWriter const& /*args*/) {}
    // Emits `eventName` through the script's event emitter module `eventEmitterName`
    // ("RCTDeviceEventEmitter"), with the value `args` writes as its payload. A context
    // without a script drops it.
    virtual void EmitJSEvent(hstring const& /*eventEmitterName*/, hstring const& /*eventName*/,
                             JSValueArgWriter const& /*args*/) {}
};

// A shared reference to a context, passed by value. It may be empty: a view manager
// holds an empty one until the platform hands it the real one.
class ReactContext {
public:
    ReactContext() noexcept = default;
    explicit ReactContext(std::shared_ptr<IReactContext> handle) noexcept
        : handle_(std::move(handle)) {}

    std::shared_ptr<IReactContext> const& Handle() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    // Both refer to the same context, or both are empty.
    friend bool operator==(ReactContext const&, ReactContext const&) noexcept = default;

    // Fails with E_POINTER when empty; callers that send nothing without a context
    // test for one first.
    void DispatchEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                       JSValueArgWriter const& args) const;
    // As IReactContext's, for a context that is not empty; an empty one drops them.
    void CallJSFunction(hstring const& moduleName, hstring const& methodName,
                        JSValueArgWriter const& args) const;
    void EmitJSEvent(hstring const& eventEmitterName, hstring const& eventName,
                     JSValueArgWriter const& args) const;

private:
    std::shared_ptr<IReactContext> handle_;
};

} // namespace platform::react
