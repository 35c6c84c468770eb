/*
 * Registers the view managers and modules a script may use, then starts, restarts and ends that
 * script. Construction fills both lists, the core view managers first and the packages' after; a
 * root view attached while no instance exists starts the script from a posted task, and one
 * attached later joins the running instance. A reload request and a changed bundle restart it
 * through the same StartScript. Views reach the script through a shared context whose back pointer
 * is cleared on destruction. Failures meet in ScriptFailed, where the developer support setting
 * decides between showing the error and exiting.
 */
#include "platform/react/react_native_host.h"

#include "bundle_watcher.h"
#include "platform/app/package.h"
#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/react/core/core_view_managers.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/json.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/application.h"
#include "react_instance.h"

#include <cstdio>
#include <filesystem>

namespace platform::react {

// The context every view and module of this host reaches the script through. Views may
// outlive the host, which lets go of the context when it goes.
class ReactNativeHost::Context final : public IReactContext {
public:
    void DispatchEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                       JSValueArgWriter const& args) override {
        // The payload is written before the host is tested, so the caller's writer runs even when
        // the event then goes nowhere.
        const JSValue payload = Written(args);
        auto* host = host_;
        if (!host) {
            return;
        }
        if (host->instance_) {
            host->instance_->DispatchViewEvent(view.get(), to_string(eventName), payload);
        }
        // Runs with or without an instance, so the host hears of events sent while no script is
        // running.
        host->EventSent(view, eventName, payload);
    }

    void CallJSFunction(hstring const& moduleName, hstring const& methodName,
                        JSValueArgWriter const& args) override {
        // With no instance the call is dropped, not queued, and its arguments are never written.
        if (host_ && host_->instance_) {
            host_->instance_->CallJSFunction(to_string(moduleName), to_string(methodName),
                                             Written(args).AsArray());
        }
    }

    // Becomes a call of the emitter's "emit" with the event name first: "changed" with a payload
    // of 5 sends ["changed", 5]. Without a writer it sends ["changed"] alone, so listeners get no
    // argument instead of a null one.
    void EmitJSEvent(hstring const& eventEmitterName, hstring const& eventName,
                     JSValueArgWriter const& args) override {
        if (host_ && host_->instance_) {
            // Built whole rather than grown: GCC 12 at -O3 misreads a push_back after an
            // initializer list as an overflow.
            JSValueArray arguments = args ? JSValueArray{to_string(eventName), Written(args)}
                                          : JSValueArray{to_string(eventName)};
            host_->instance_->CallJSFunction(to_string(eventEmitterName), "emit",
                                             std::move(arguments));
        }
    }

    // Not owning, since the host owns this context. The host's constructor sets it and its
    // destructor clears it, so each use tests it first.
    ReactNativeHost* host_ = nullptr;

private:
    static JSValue Written(JSValueArgWriter const& args) {
        JSValueTreeWriter writer;
        if (args) {
            args(writer);
        }
        return writer.TakeValue();
    }
};

// Lives on the stack of the host's constructor, so a package must not keep a reference to it after
// CreatePackage returns.
class ReactNativeHost::PackageBuilder final : public IReactPackageBuilder {
public:
    explicit PackageBuilder(ReactNativeHost& host) : host_(host) {}

    void AddViewManager(hstring const& viewManagerName,
                        ReactViewManagerProvider const& provider) override {
        if (!provider) {
            throw hresult_error(hr::pointer, u"A view manager needs a provider.");
        }
        // The provider has to run before the duplicate check, because managers are keyed by their
        // own Name(); viewManagerName serves for messages alone.
        auto viewManager = provider();
        if (!viewManager) {
            throw hresult_error(hr::pointer,
                                viewManagerName + u" gave no view manager to register.");
        }
        const hstring name = viewManager->Name();
        // The first registration of a name wins. Core managers are added first, so a package
        // cannot replace one of them.
        if (host_.ViewManager(name)) {
            log::Debug("react: view manager " + to_string(name) + " (from " +
                       to_string(viewManagerName) + ") is registered already");
            return;
        }
        // The context is handed over before the manager is listed, so a lookup never finds one
        // still waiting for it.
        if (auto withContext = try_as<IViewManagerWithReactContext>(viewManager)) {
            withContext->SetReactContext(host_.ReactContext());
        }
        host_.viewManagers_.emplace_back(name, std::move(viewManager));
        log::Info("react: view manager " + to_string(name) + " registered (from " +
                  to_string(viewManagerName) + ")");
    }

    // Unlike a view manager's provider, this one is stored and not called here. A second module of
    // the same name is ignored without a message.
    void AddModule(hstring const& moduleName, ReactModuleProvider const& provider) override {
        if (!provider) {
            throw hresult_error(hr::pointer, u"A module needs a provider.");
        }
        for (auto const& [name, registered] : host_.modules_) {
            if (name == moduleName) {
                return;
            }
        }
        host_.modules_.emplace_back(moduleName, provider);
        log::Info("react: module " + to_string(moduleName) + " registered");
    }

private:
    ReactNativeHost& host_;
};

ReactNativeHost::ReactNativeHost() : ReactNativeHost(std::make_shared<ReactInstanceSettings>()) {}

ReactNativeHost::ReactNativeHost(std::shared_ptr<ReactInstanceSettings> settings)
    : settings_(std::move(settings)), context_(std::make_shared<Context>()) {
    // Must come before any registration: managers receive the context while they are being added
    // and may use it at once.
    context_->host_ = this;
    PackageBuilder builder(*this);
    // The platform's own components come first; packages add theirs after.
    for (auto const& viewManager : core::CoreViewManagers()) {
        builder.AddViewManager(viewManager->Name(), [viewManager] { return viewManager; });
    }
    uint32_t number = 0;
    for (auto const& provider : *settings_->PackageProviders()) {
        // Counted from 1 and before the null test, so a null second entry is reported as "Package
        // provider 2".
        ++number;
        if (!provider) {
            throw hresult_error(hr::pointer, u"Package provider " +
                                                 to_hstring(std::to_string(number)) + u" is null.");
        }
        char identity[32];
        // The address tells apart two providers of the same class, or two unnamed ones, in the
        // log.
        std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(provider.get()));
        const auto className = provider->GetRuntimeClassName();
        log::Info("react: package " + std::to_string(number) + " from " +
                  (className.empty() ? std::string("an unnamed provider") : to_string(className)) +
                  " at " + identity);
        provider->CreatePackage(builder);
    }
}

// Gives the manager whose name matches exactly, or null, which AddViewManager relies on to detect
// duplicates.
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
    // Cleared before anything is torn down, so what views and modules send during the teardown is
    // dropped.
    context_->host_ = nullptr;
    // The watcher goes first: it may still post a reload.
    watcher_.reset();
    // Reset here and not left to member destruction, because the instance holds a reference to
    // this host and may need its other members while it ends.
    instance_.reset();
}

void ReactNativeHost::AttachRootView(ReactRootView& rootView) {
    log::Info("react: root view shows " + to_string(rootView.ComponentName()) + " with " +
              std::to_string(viewManagers_.size()) + " view manager(s) and " +
              std::to_string(modules_.size()) + " module(s)");
    auto root = rootView.get_weak<ReactRootView>();
    rootViews_.push_back(root);
    // The task holds host and root view weakly, so either may go before it runs. After a failed
    // start instance_ is still null, and the next root view attached tries again.
    Dispatcher::RequireCurrent().Post([host = get_weak<ReactNativeHost>(), root] {
        auto self = host.lock();
        if (!self) {
            return;
        }
        if (!self->instance_) {
            self->StartScript();
        } else if (auto view = root.lock()) {
            self->instance_->AttachRootView(view);
        }
    });
}

void ReactNativeHost::StartScript() {
    // With no live root view left this returns before touching instance_, so a reload then leaves
    // the current script as it is.
    std::erase_if(rootViews_, [](auto const& root) { return root.expired(); });
    if (rootViews_.empty()) {
        return;
    }
    if (instance_) {
        // Running again: the old script goes at once, however busy it is.
        instance_->KillScript();
        instance_.reset();
    }
    // Empty texts take away the error an earlier run left in the window.
    for (auto const& root : rootViews_) {
        if (auto view = root.lock()) {
            view->ShowError({}, {});
        }
    }
    // A setting of "main" gives "main.bundle" in the package folder.
    const auto bundle =
        app::PackageFolder() / (to_string(settings_->JavaScriptBundleFile()) + ".bundle");
    // The host owns the instance that keeps these callbacks; a strong pointer in them would form a
    // cycle and keep both alive.
    auto weak = get_weak<ReactNativeHost>();
    detail::ReactInstance::Options options;
    options.bundle = bundle;
    options.inspector = settings_->UseDirectDebugger();
    options.failed = [weak](detail::ScriptFailure const& failure, detail::FailureKind kind) {
        if (auto self = weak.lock()) {
            self->ScriptFailed(failure, kind);
        }
    };
    options.ended = [weak](int status) {
        if (auto self = weak.lock()) {
            self->ScriptEnded(status);
        }
    };
    options.reload = [weak] {
        // Posted because the request comes from the instance itself, and StartScript destroys that
        // instance; run in place, it would do so in the middle of the instance's own call.
        Dispatcher::RequireCurrent().Post([weak] {
            if (auto self = weak.lock()) {
                log::Info("react: the script asked to run again");
                self->StartScript();
            }
        });
    };
    try {
        // The error_code overload reports an unreadable path as false instead of throwing a
        // filesystem_error, which the handler below does not catch.
        std::error_code error;
        if (!std::filesystem::is_regular_file(bundle, error)) {
            throw hresult_error(hr::file_not_found, u"The script bundle " +
                                                        to_hstring(bundle.string()) +
                                                        u" is missing.");
        }
        instance_ = std::make_unique<detail::ReactInstance>(*this, std::move(options));
    } catch (hresult_error const& e) {
        log::Error(to_string(e.message()));
        // With developer support the host goes on without a script; a later root view, or a
        // watcher made by an earlier run, starts it again.
        if (!settings_->UseDeveloperSupport()) {
            ui::Application::Exit(1);
        }
        return;
    }
    // Each run has a new instance, so the subscription is made anew, and before the root views
    // attach so that none of their events is missed.
    instance_->EventHandled.add([weak](std::string const& handler, JSValue const& payload) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Tested first so that the payload is not turned into JSON for nothing; long ones are cut
        // at 400 bytes.
        if (log::Enabled(log::Level::Debug)) {
            log::Debug("react: script " + handler + " " + ToJson(payload).substr(0, 400));
        }
        self->ScriptEventDelivered(handler, payload);
    });
    for (auto const& root : rootViews_) {
        if (auto view = root.lock()) {
            instance_->AttachRootView(view);
        }
    }
    // Made once and kept across restarts. The dispatcher is captured here, so the restart runs on
    // this thread whichever thread reports the change.
    if (settings_->UseLiveReload() && !watcher_) {
        auto& dispatcher = Dispatcher::RequireCurrent();
        watcher_ = std::make_unique<detail::BundleWatcher>(bundle, [&dispatcher, weak] {
            dispatcher.Post([weak] {
                if (auto self = weak.lock()) {
                    log::Info("react: the bundle changed; the script runs again");
                    self->StartScript();
                }
            });
        });
    }
}

// A soft failure is logged as a warning and changes nothing else. Any other shows in the root
// views under developer support, or ends the application with status 1.
void ReactNativeHost::ScriptFailed(detail::ScriptFailure const& failure, detail::FailureKind kind) {
    std::string text = "script error: " + failure.message;
    if (!failure.stack.empty()) {
        text += "\n" + failure.stack;
    }
    if (!failure.componentStack.empty()) {
        text += "\nin the components:" + failure.componentStack;
    }
    if (kind == detail::FailureKind::Soft) {
        log::Warn(text);
        return;
    }
    const bool goesOn = settings_->UseDeveloperSupport();
    // The instance may be null: a failure reported while its constructor runs arrives before
    // instance_ is assigned.
    if (!goesOn && instance_) {
        // What the script printed before it failed comes first.
        instance_->StopScript();
    }
    log::Error(text);
    if (!goesOn) {
        ui::Application::Exit(1);
        return;
    }
    // During development the error shows in the window until the script runs again.
    std::string details = failure.stack;
    if (!failure.componentStack.empty()) {
        details += "\nIn the components:" + failure.componentStack;
    }
    for (auto const& root : rootViews_) {
        if (auto view = root.lock()) {
            view->ShowError(failure.message, details);
        }
    }
}

// Status 0 ends the application with 0, even under developer support. Another, such as 3, is
// treated as a failure with no stacks: "the script process ended with status 3".
void ReactNativeHost::ScriptEnded(int status) {
    if (status == 0) {
        log::Info("react: the script ended");
        ui::Application::Exit(0);
        return;
    }
    ScriptFailed({"the script process ended with status " + std::to_string(status), {}, {}},
                 detail::FailureKind::ScriptEnds);
}

} // namespace platform::react
