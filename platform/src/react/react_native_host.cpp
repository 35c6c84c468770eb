#include "platform/react/react_native_host.h"

#include "bundle_watcher.h"
#include "platform/app/package.h"
#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/react/core/core_view_managers.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/application.h"
#include "script_bridge.h"

#include <cstdio>

namespace platform::react {

// The context every view of this host sends its events through. Views may outlive
// the host, which lets go of the context when it goes.
class ReactNativeHost::Context final : public IReactContext {
public:
    void DispatchEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                       JSValueArgWriter const& args) override {
        JSValueTreeWriter writer;
        if (args) {
            args(writer);
        }
        const JSValue payload = writer.TakeValue();
        auto* host = host_;
        if (!host) {
            return;
        }
        if (host->bridge_) {
            host->bridge_->SendEvent(view, eventName, payload);
        }
        host->EventSent(view, eventName, payload);
    }

    ReactNativeHost* host_ = nullptr;
};

class ReactNativeHost::PackageBuilder final : public IReactPackageBuilder {
public:
    explicit PackageBuilder(ReactNativeHost& host) : host_(host) {}

    void AddViewManager(hstring const& viewManagerName,
                        ReactViewManagerProvider const& provider) override {
        if (!provider) {
            throw hresult_error(hr::pointer, u"A view manager needs a provider.");
        }
        auto viewManager = provider();
        if (!viewManager) {
            throw hresult_error(hr::pointer,
                                viewManagerName + u" gave no view manager to register.");
        }
        const hstring name = viewManager->Name();
        if (host_.ViewManager(name)) {
            log::Debug("react: view manager " + to_string(name) + " (from " +
                       to_string(viewManagerName) + ") is registered already");
            return;
        }
        if (auto withContext = try_as<IViewManagerWithReactContext>(viewManager)) {
            withContext->SetReactContext(host_.ReactContext());
        }
        host_.viewManagers_.emplace_back(name, std::move(viewManager));
        log::Info("react: view manager " + to_string(name) + " registered (from " +
                  to_string(viewManagerName) + ")");
    }

    void AddModule(hstring const& moduleName, ReactModuleProvider const& provider) override {
        if (!provider) {
            throw hresult_error(hr::pointer, u"A module needs a provider.");
        }
        if (host_.modules_.emplace(moduleName, provider).second) {
            log::Info("react: module " + to_string(moduleName) + " registered");
        }
    }

private:
    ReactNativeHost& host_;
};

ReactNativeHost::ReactNativeHost() : ReactNativeHost(std::make_shared<ReactInstanceSettings>()) {}

ReactNativeHost::ReactNativeHost(std::shared_ptr<ReactInstanceSettings> settings)
    : settings_(std::move(settings)), context_(std::make_shared<Context>()) {
    context_->host_ = this;
    PackageBuilder builder(*this);
    // The platform's own components come first; packages add theirs after.
    for (auto const& viewManager : core::CoreViewManagers()) {
        builder.AddViewManager(viewManager->Name(), [viewManager] { return viewManager; });
    }
    uint32_t number = 0;
    for (auto const& provider : *settings_->PackageProviders()) {
        ++number;
        if (!provider) {
            throw hresult_error(hr::pointer, u"Package provider " +
                                                 to_hstring(std::to_string(number)) + u" is null.");
        }
        char identity[32];
        std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(provider.get()));
        const auto className = provider->GetRuntimeClassName();
        log::Info("react: package " + std::to_string(number) + " from " +
                  (className.empty() ? std::string("an unnamed provider") : to_string(className)) +
                  " at " + identity);
        provider->CreatePackage(builder);
    }
}

std::shared_ptr<IViewManager> ReactNativeHost::ViewManager(hstring const& name) const {
    for (auto const& [registered, viewManager] : viewManagers_) {
        if (registered == name) {
            return viewManager;
        }
    }
    return nullptr;
}

std::vector<hstring> ReactNativeHost::ViewManagerNames() const {
    std::vector<hstring> names;
    for (auto const& entry : viewManagers_) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<hstring> ReactNativeHost::ModuleNames() const {
    std::vector<hstring> names;
    for (auto const& entry : modules_) {
        names.push_back(entry.first);
    }
    return names;
}

ReactContext ReactNativeHost::ReactContext() const {
    return platform::react::ReactContext(context_);
}

ReactNativeHost::~ReactNativeHost() {
    context_->host_ = nullptr;
    // The watcher goes first: it may still post a reload.
    watcher_.reset();
}

void ReactNativeHost::AttachRootView(ReactRootView& rootView) {
    log::Info("react: root view shows " + to_string(rootView.ComponentName()) + " with " +
              std::to_string(viewManagers_.size()) + " view manager(s) and " +
              std::to_string(modules_.size()) + " module(s)");
    rootView_ = rootView.get_weak<ReactRootView>();
    Dispatcher::RequireCurrent().Post([host = get_weak<ReactNativeHost>()] {
        if (auto self = host.lock(); self && !self->bridge_) {
            self->StartScript();
        }
    });
}

void ReactNativeHost::StartScript() {
    auto view = rootView_.lock();
    if (!view) {
        return;
    }
    bridge_.reset();
    try {
        bridge_ = std::make_unique<detail::ScriptBridge>(*this, view);
    } catch (hresult_error const& e) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                     to_string(e.message()).c_str());
        std::fflush(stderr);
        if (!settings_->UseDeveloperSupport()) {
            ui::Application::Exit(1);
            return;
        }
    }
    if (settings_->UseLiveReload() && !watcher_) {
        auto& dispatcher = Dispatcher::RequireCurrent();
        const auto bundle =
            app::PackageFolder() / (to_string(settings_->JavaScriptBundleFile()) + ".bundle");
        watcher_ = std::make_unique<detail::BundleWatcher>(
            bundle, [&dispatcher, host = get_weak<ReactNativeHost>()] {
                dispatcher.Post([host] {
                    if (auto self = host.lock()) {
                        log::Info("react: the bundle changed; the script runs again");
                        self->StartScript();
                    }
                });
            });
    }
}

std::shared_ptr<IInspectable> ReactNativeHost::ScriptViewOf(hstring const& viewManagerName) const {
    return bridge_ ? bridge_->FirstViewOf(viewManagerName) : nullptr;
}

} // namespace platform::react
