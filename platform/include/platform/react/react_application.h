#pragma once
// "Microsoft.ReactNative.ReactApplication": the application base an application class
// is composed over. It holds the host's configuration until the host is first asked
// for, then builds the host from it; its launch and activation put a frame into the
// window when the window is empty.

#include "platform/react/react_instance_settings.h"
#include "platform/react/react_native_host.h"
#include "platform/ui/application.h"

#include <memory>

namespace platform::react {

class ReactApplication : public ui::Application {
public:
    ReactApplication();

    // Links the base to the application object composed over it, which becomes the
    // current application.
    void Compose(std::shared_ptr<IInspectable> const& outer);
    // The composing application object, or this base when it stands alone.
    std::shared_ptr<IInspectable> Outer();

    hstring const& JavaScriptBundleFile() const { return settings_->JavaScriptBundleFile(); }
    void JavaScriptBundleFile(hstring value) { settings_->JavaScriptBundleFile(std::move(value)); }
    bool UseDeveloperSupport() const { return settings_->UseDeveloperSupport(); }
    void UseDeveloperSupport(bool value) { settings_->UseDeveloperSupport(value); }

    std::shared_ptr<ReactInstanceSettings> InstanceSettings() const { return settings_; }
    void InstanceSettings(std::shared_ptr<ReactInstanceSettings> value);
    std::shared_ptr<PackageProviderList> PackageProviders() const {
        return settings_->PackageProviders();
    }

    // Built on the first call, from the settings as they are then.
    std::shared_ptr<ReactNativeHost> Host();

    void OnLaunched(app::LaunchActivatedEventArgs const& args) override;
    void OnActivated(app::ActivatedEventArgs const& args) override;

private:
    void EnsureFrame();

    std::weak_ptr<IInspectable> outer_;
    std::shared_ptr<ReactInstanceSettings> settings_;
    std::shared_ptr<ReactNativeHost> host_;
};

// What activation by class name gives for "Microsoft.ReactNative.ReactApplication":
// beside plain activation, a base for an application class to compose over.
struct IReactApplicationFactory : virtual IInspectable {
    virtual std::shared_ptr<ReactApplication> CreateInstance() = 0;
};

} // namespace platform::react
