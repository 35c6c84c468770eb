#include "react_instance.h"

#include "bridge/node_transport.h"
#include "modules/alert_manager_module.h"
#include "modules/core_modules.h"
#include "modules/image_loader_module.h"
#include "modules/linking_module.h"
#include "modules/native_animated_module.h"
#include "modules/networking_module.h"
#include "modules/timing_module.h"
#include "modules/web_socket_module.h"
#include "platform/foundation/file_uri.h"
#include "platform/log.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_native_host.h"
#include "platform/react/react_root_view.h"
#include "platform/storage/application_data.h"
#include "views/view_config.h"

#include <cctype>
#include <cstdio>

namespace platform::react::detail {

namespace {

using Delivery = ScriptTransport::Delivery;

} // namespace

ReactInstance::ReactInstance(ReactNativeHost& host, Options options) : host_(host) {
    views_ = std::make_unique<ViewRegistry>(
        [&host](std::string const& name) { return host.ViewManager(to_hstring(name)); },
        [this](int64_t tag, std::string const& name, JSValue payload) {
            SendViewEvent(tag, name, std::move(payload));
        });
    modules_ = std::make_unique<NativeModuleRegistry>(Modules(options));
    modules_->Initialize(host.ReactContext());
    auto transport = options.transport;
    if (!transport) {
        std::vector<std::string> arguments;
        if (options.inspector) {
            arguments.emplace_back("--inspect");
        }
        arguments.push_back(RequireInPackage("scriptHost.js").string());
        arguments.push_back(options.bundle.string());
        // Without a cache folder the script compiles afresh each run, as it always can.
        try {
            const auto folder = storage::PlatformCacheFolder() / "scripts";
            std::filesystem::create_directories(folder);
            arguments.push_back(folder.string());
        } catch (std::exception const& error) {
            log::Warn(std::string("react: no cache of the script's compiled code: ") +
                      error.what());
        }
        transport = [arguments](ScriptReceiver receiver) {
            return std::make_unique<NodeTransport>(arguments, std::move(receiver));
        };
    }
    auto failed = [failed = options.failed](ScriptFailure const& failure, bool scriptEnds) {
        failed(failure, scriptEnds ? FailureKind::ScriptEnds : FailureKind::Fatal);
    };
    // A batch of the script's changes is laid out once it is all applied: work that runs
    // between its turns (a frame, input) never sees its views half made.
    auto applying = [this] { views_->HoldLayout(true); };
    auto applied = [this] {
        views_->HoldLayout(false);
        views_->UpdateLayout();
    };
    bridge_ = std::make_unique<BatchedBridge>(
        *modules_, transport, BatchedBridge::Events{failed, options.ended, applying, applied});
    log::Info("react: the script runs " + options.bundle.string() + " with " +
              std::to_string(host.ViewManagerNames().size()) + " view manager(s)");
}

ReactInstance::~ReactInstance() {
    // The script goes first: nothing it answers reaches what follows.
    bridge_.reset();
    touches_.clear();
    keys_.clear();
    views_.reset();
}

std::vector<NativeModuleRegistry::Registration> ReactInstance::Modules(Options const& options) {
    auto modules =
        CoreModules({foundation::FileUriOf(options.bundle),
                     [failed = options.failed](ScriptFailure const& failure, bool fatal) {
                         failed(failure, fatal ? FailureKind::Fatal : FailureKind::Soft);
                     },
                     options.reload});
    modules.emplace_back(u"Timing", TimingModule());
    modules.emplace_back(u"LinkingManager", LinkingModule());
    modules.emplace_back(u"Networking", NetworkingModule());
    modules.emplace_back(u"WebSocketModule", WebSocketModule());
    modules.emplace_back(u"ImageLoader", ImageLoaderModule());
    modules.emplace_back(u"AlertManager", AlertManagerModule());
    modules.emplace_back(u"NativeAnimatedModule",
                         NativeAnimatedModule(*views_, [this](NativeAnimatedHooks hooks) {
                             animated_ = std::move(hooks);
                         }));
    modules.emplace_back(u"UIManager",
                         UIManagerModule({*views_,
                                          [this](std::string const& name) {
                                              return host_.ViewManager(to_hstring(name));
                                          },
                                          [this] {
                                              std::vector<std::string> names;
                                              for (auto const& name : host_.ViewManagerNames()) {
                                                  names.push_back(to_string(name));
                                              }
                                              return names;
                                          },
                                          responder_}));
    for (auto const& registration : host_.ModuleRegistrations()) {
        modules.push_back(registration);
    }
    return modules;
}

void ReactInstance::AttachRootView(std::shared_ptr<ReactRootView> const& root) {
    // Root tags end in 1: the script's renderer numbers its views around them.
    const int64_t rootTag = nextRootTag_;
    nextRootTag_ += 10;
    views_->AddRoot(rootTag, root);
    touches_[rootTag] = std::make_unique<TouchDispatcher>(
        *views_, rootTag, root, responder_,
        [this](std::string const& type, JSValueArray touches, JSValueArray changed) {
            bridge_->CallFunction("RCTEventEmitter", "receiveTouches",
                                  {type, JSValue(std::move(touches)), JSValue(std::move(changed))});
        });
    keys_[rootTag] =
        std::make_unique<KeyDispatcher>(*views_, root, [this](int64_t tag, JSValue event) {
            SendViewEvent(tag, "topKeyDown", std::move(event), Delivery::Always);
        });
    JSValue initialProps = JSValueObject{};
    if (auto const& writer = root->InitialProps()) {
        JSValueTreeWriter props;
        writer(props);
        initialProps = props.TakeValue();
    }
    log::Info("react: root view " + std::to_string(rootTag) + " shows " +
              to_string(root->ComponentName()));
    bridge_->CallFunction("AppRegistry", "runApplication",
                          {to_string(root->ComponentName()),
                           JSValueObject{{"rootTag", rootTag}, {"initialProps", initialProps}}});
}

void ReactInstance::DispatchViewEvent(IInspectable const* view, std::string const& eventName,
                                      JSValue payload) {
    // A tag of zero means the registry does not know the view; real root tags start at 1.
    if (const int64_t tag = views_->TagOf(view)) {
        SendViewEvent(tag, eventName, std::move(payload));
    }
}

void ReactInstance::SendViewEvent(int64_t tag, std::string const& name, JSValue payload,
                                  Delivery delivery) {
    if (animated_.viewEvent) {
        animated_.viewEvent(tag, name, payload);
    }
    std::function<void()> handled;
    if (!EventHandled.empty()) {
        handled = [this, handler = HandlerName(tag, name), payload] {
            EventHandled(handler, payload);
        };
    }
    // The script's events name their target view.
    auto members = payload.AsObject();
    members.try_emplace("target", tag);
    bridge_->CallFunction("RCTEventEmitter", "receiveEvent",
                          {tag, name, JSValue(std::move(members))}, delivery, std::move(handled));
}

// Looks the handler up once per class and event, under a key such as "SomeView|topChange", and
// keeps it for the life of the instance. If the view is gone, the class part is empty and
// HandlerOf gets a null manager. The returned reference stays valid as the map grows, because
// unordered_map does not move its elements on rehashing.
std::string const& ReactInstance::HandlerName(int64_t tag, std::string const& eventType) {
    auto const* view = views_->Find(tag);
    const auto className = view ? view->className : std::string();
    auto [entry, added] = handlers_.try_emplace(className + "|" + eventType);
    if (added) {
        entry->second = HandlerOf(view ? view->manager.get() : nullptr, eventType);
    }
    return entry->second;
}

void ReactInstance::CallJSFunction(std::string const& module, std::string const& method,
                                   JSValueArray arguments) {
    bridge_->CallFunction(module, method, std::move(arguments));
}

std::shared_ptr<IInspectable> ReactInstance::FirstViewOf(std::string const& className) const {
    return views_->FirstViewOf(className);
}

bool ReactInstance::Busy() const {
    return bridge_->Busy() || (animated_.animating && animated_.animating());
}

bool ReactInstance::MidBatch() const {
    return bridge_->MidMessage();
}

void ReactInstance::StopScript() {
    bridge_->StopScript();
}

void ReactInstance::KillScript() {
    bridge_->KillScript();
}

} // namespace platform::react::detail
