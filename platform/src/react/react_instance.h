#pragma once
// One run of the script: React Native's own JavaScript, in Node, over the batched bridge.
// It puts together what the run needs: the native modules (the platform's core modules,
// the UIManager over the registry of the script's views, and every package's), the bridge
// that starts the script with them, and for each root view a root tag, the script's
// application run under it (AppRegistry.runApplication) and its touches.
//
// Events of views, calls into the script's modules and device events all go through the
// bridge, in order. A failure of the script goes to the failure handler, which decides
// whether the application ends.

#include "bridge/batched_bridge.h"
#include "modules/native_animated_module.h"
#include "modules/native_module_registry.h"
#include "modules/ui_manager_module.h"
#include "platform/event.h"
#include "platform/react/react_context.h"
#include "views/key_dispatcher.h"
#include "views/touch_dispatcher.h"
#include "views/view_registry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform::react {
class ReactNativeHost;
class ReactRootView;
} // namespace platform::react

namespace platform::react::detail {

class ReactInstance {
public:
    struct Options {
        std::filesystem::path bundle;
        bool inspector = false;
        // A failure of the script, and how bad it is.
        std::function<void(ScriptFailure const& failure, FailureKind kind)> failed;
        // The script's process ended by itself (its status).
        std::function<void(int status)> ended;
        // The script asked to be run again (DevSettings.reload).
        std::function<void()> reload;
        // Makes the transport; Node's unless a test gives its own.
        BatchedBridge::TransportFactory transport;
    };

    // Starts the script. Fails as the script cannot start (Node or the bundle missing).
    ReactInstance(ReactNativeHost& host, Options options);
    ReactInstance(ReactInstance const&) = delete;
    ReactInstance& operator=(ReactInstance const&) = delete;
    ~ReactInstance();

    // Shows the script's application (the root view's component) in `root`, under a root tag
    // of its own.
    void AttachRootView(std::shared_ptr<ReactRootView> const& root);

    // A view the script made sent an event; any other view's event goes nowhere.
    void DispatchViewEvent(IInspectable const* view, std::string const& eventName, JSValue payload);
    void CallJSFunction(std::string const& module, std::string const& method,
                        JSValueArray arguments);

    std::shared_ptr<IInspectable> FirstViewOf(std::string const& className) const;
    // Calls into the script not yet answered, its calls not yet applied, or a native
    // animation on its way to its end.
    bool Busy() const;
    // Whether one of the script's batches of calls is applied in part.
    bool MidBatch() const;
    // Whether the script has been asked to show a root view's component.
    bool ShowsARoot() const { return !touches_.empty(); }
    // The script is to end now; what it prints on the way out is forwarded first.
    void StopScript();
    // The script ends at once, however busy (to run it again).
    void KillScript();

    // Each event of a view the script has handled, once its effects are applied: the
    // handler it called ("onChange") and the event as the view sent it.
    event<std::string const&, JSValue const&> EventHandled;

private:
    // A view's event for the script; input (a key) is never dropped for a stalled script.
    void SendViewEvent(int64_t tag, std::string const& name, JSValue payload,
                       ScriptTransport::Delivery delivery = ScriptTransport::Delivery::Droppable);
    // The handler an event of the view calls, from the configuration of the view's class.
    std::string const& HandlerName(int64_t tag, std::string const& eventType);
    std::vector<NativeModuleRegistry::Registration> Modules(Options const& options);

    ReactNativeHost& host_;
    JSResponder responder_;
    std::unique_ptr<ViewRegistry> views_;
    std::unique_ptr<NativeModuleRegistry> modules_;
    std::map<int64_t, std::unique_ptr<TouchDispatcher>> touches_;
    std::map<int64_t, std::unique_ptr<KeyDispatcher>> keys_;
    int64_t nextRootTag_ = 1;
    std::unordered_map<std::string, std::string> handlers_;
    // Natively animated values driven by views' events hear of each event first.
    NativeAnimatedHooks animated_;
    // Last, so that it goes first: it holds the script, whose answers reach all of the above.
    std::unique_ptr<BatchedBridge> bridge_;
};

} // namespace platform::react::detail
