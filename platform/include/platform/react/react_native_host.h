#pragma once
// The script host of an application. Built from its instance settings, it has each
// package provider create its package, once, in order: the view managers and modules
// they add are all the script can create and call. A view manager name registered a
// second time (the same package given twice) keeps the first registration.
//
// A root view given the host starts the script (Node running the application's bundle
// with React Native's own JavaScript) on the next turn of the UI thread, and shows the
// script's application in it; every root view given the host does, each under a root tag
// of its own. Views send their events through the host's React context: they go to the
// script, and to whoever watches EventSent.
//
// A script error is reported on standard error, with the script's own text and stack; it
// ends the application (status 1) unless the developer support is on.

#include "platform/automation_hooks.h"
#include "platform/event.h"
#include "platform/react/js_value.h"
#include "platform/react/react_context.h"
#include "platform/react/react_instance_settings.h"
#include "platform/react/react_package_builder.h"
#include "platform/react/view_manager.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform::react {

class ReactRootView;
namespace detail {
class BundleWatcher;
class ReactInstance;
struct ScriptFailure;
enum class FailureKind;
} // namespace detail

class ReactNativeHost final : public Object {
public:
    // A host with default settings and no packages.
    ReactNativeHost();
    // Builds the packages of `settings` now; a provider's failure is raised.
    explicit ReactNativeHost(std::shared_ptr<ReactInstanceSettings> settings);
    ~ReactNativeHost() override;

    std::shared_ptr<ReactInstanceSettings> InstanceSettings() const { return settings_; }
    std::shared_ptr<PackageProviderList> PackageProviders() const {
        return settings_->PackageProviders();
    }

    // The registered view manager of that name, or null.
    std::shared_ptr<IViewManager> ViewManager(hstring const& name) const;
    // Registered view manager names, in registration order.
    std::vector<hstring> ViewManagerNames() const;
    std::vector<hstring> ModuleNames() const;
    // The packages' native modules, in the order they were registered.
    std::vector<std::pair<hstring, ReactModuleProvider>> const& ModuleRegistrations() const {
        return modules_;
    }

    platform::react::ReactContext ReactContext() const;

    // A root view was given this host: the script starts on the next turn of the UI
    // thread, if it has not, and shows the root view's component.
    void AttachRootView(ReactRootView& rootView);

    // Each event a view sends, as it is sent.
    event<std::shared_ptr<IInspectable> const&, hstring const&, JSValue const&> EventSent;
    // Each event the script has handed to a handler: the handler's name and the event.
    event<std::string const&, JSValue const&> ScriptEventDelivered;

private:
    class Context;
    class PackageBuilder;
    // Automation looks at the running script through these.
    friend std::shared_ptr<IInspectable> hooks::ScriptViewOf(ReactNativeHost const&,
                                                             hstring const&);
    friend bool hooks::ScriptBusy(ReactNativeHost const&);
    friend bool hooks::ScriptMidBatch(ReactNativeHost const&);
    friend bool hooks::ScriptScreenShown(ReactNativeHost const&);

    // Starts (or, for a reload, starts again) the script on the root views.
    void StartScript();
    void ScriptFailed(detail::ScriptFailure const& failure, detail::FailureKind kind);
    void ScriptEnded(int status);

    std::shared_ptr<ReactInstanceSettings> settings_;
    std::vector<std::pair<hstring, std::shared_ptr<IViewManager>>> viewManagers_;
    std::vector<std::pair<hstring, ReactModuleProvider>> modules_;
    std::shared_ptr<Context> context_;
    std::vector<std::weak_ptr<ReactRootView>> rootViews_;
    std::unique_ptr<detail::ReactInstance> instance_;
    // Set while live reload is on.
    std::unique_ptr<detail::BundleWatcher> watcher_;
};

} // namespace platform::react
