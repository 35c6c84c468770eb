#pragma once
// The script host of an application. Built from its instance settings, it has each
// package provider create its package, once, in order: the view managers and modules
// they add are all the script can create and call. A view manager name registered a
// second time (the same package given twice) keeps the first registration.
//
// Views send their events through the host's React context; they reach whatever the
// host's event sink is (the script, or a tool driving the views).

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

class ReactNativeHost final : public Object {
public:
    using EventSink = std::function<void(std::shared_ptr<IInspectable> const& view,
                                         hstring const& eventName, JSValue const& payload)>;

    // A host with default settings and no packages.
    ReactNativeHost();
    // Builds the packages of `settings` now; a provider's failure is raised.
    explicit ReactNativeHost(std::shared_ptr<ReactInstanceSettings> settings);

    std::shared_ptr<ReactInstanceSettings> InstanceSettings() const { return settings_; }
    std::shared_ptr<PackageProviderList> PackageProviders() const {
        return settings_->PackageProviders();
    }

    // The registered view manager of that name, or null.
    std::shared_ptr<IViewManager> ViewManager(hstring const& name) const;
    // Registered view manager names, in registration order.
    std::vector<hstring> ViewManagerNames() const;
    std::vector<hstring> ModuleNames() const;

    platform::react::ReactContext ReactContext() const;
    void SetEventSink(EventSink sink);

    // A root view was given this host: it shows its component once a script runs.
    void AttachRootView(ReactRootView& rootView);

private:
    class Context;
    class PackageBuilder;

    std::shared_ptr<ReactInstanceSettings> settings_;
    std::vector<std::pair<hstring, std::shared_ptr<IViewManager>>> viewManagers_;
    std::map<hstring, ReactModuleProvider> modules_;
    std::shared_ptr<Context> context_;
};

} // namespace platform::react
