/*
 * Builds the list of native modules the script expects from its host, from device sizes and locale
 * to error reports and the clipboard. CoreModules pairs each name with a provider; running a
 * provider on a builder registers constants and methods and returns the module's object. When a
 * value is read matters: the system release and script address are fixed as the list is built,
 * locale and colour scheme as their module is made, and the sizes each time they are written out.
 * Of the module objects only DeviceInfo has fields, which it needs to undo its size subscription.
 */
#include "core_modules.h"

#include "app/desktop_color_scheme.h"
#include "platform/event.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/ui/application_view.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/window.h"
#include "void_method.h"

#include <cstdlib>
#include <future>
#include <stdexcept>
#include <sys/utsname.h>

namespace platform::react::detail {

namespace {

// A module of constants and methods that keeps no state of its own.
class Plain final : public Object {};

// The value is copied into the inner function because that function may run after this provider
// has returned. Each top-level member becomes one constant, with the value it had when Constants
// was called.
ReactModuleProvider Constants(JSValue constants) {
    return [constants = std::move(constants)](IReactModuleBuilder& builder) {
        builder.AddConstantProvider([constants](IJSValueWriter& writer) {
            for (auto const& [name, value] : constants.AsObject()) {
                writer.WritePropertyName(to_hstring(name));
                value.WriteTo(writer);
            }
        });
        return std::make_shared<Plain>();
    };
}

// The script can call these names and nothing happens. Registering them means the call finds a
// method on the module rather than a missing one.
void Ignored(IReactModuleBuilder& builder, std::initializer_list<char16_t const*> names) {
    for (auto const* name : names) {
        AddVoidMethod(builder, name, [](JSValueArray const&) {});
    }
}

JSValue Dimensions() {
    const auto window = ui::Window::Current();
    // Without a window the screen's size stands in for the window's and the scale is 1, so the
    // script still gets numbers.
    const ui::Size windowSize = window ? window->ClientSize() : ui::ApplicationView::ScreenSize();
    const ui::Size screenSize = ui::ApplicationView::ScreenSize();
    // PixelRatio: the device pixels a layout unit takes.
    const double scale = window ? window->RasterizationScale() : 1.0;
    // Both entries carry the window's scale. A window of 800 by 600 at scale 2 on a screen of 1920
    // by 1080 gives 800, 600, 2 and 1920, 1080, 2; the sizes are passed on undivided.
    auto entry = [scale](ui::Size size) {
        return JSValueObject{
            {"width", size.Width}, {"height", size.Height}, {"scale", scale}, {"fontScale", 1.0}};
    };
    return JSValueObject{{"window", entry(windowSize)}, {"screen", entry(screenSize)}};
}

// "DeviceInfo": the window's and the screen's sizes, and "didUpdateDimensions" whenever
// the window's size changes.
class DeviceInfo final : public Object {
public:
    static std::shared_ptr<IInspectable> Make(IReactModuleBuilder& builder) {
        auto module = std::make_shared<DeviceInfo>();
        builder.AddConstantProvider([](IJSValueWriter& writer) {
            writer.WritePropertyName(u"Dimensions");
            Dimensions().WriteTo(writer);
        });
        builder.AddInitializer([weak = std::weak_ptr(module)](ReactContext const& context) {
            auto self = weak.lock();
            auto window = ui::Window::Current();
            auto content = window ? window->Content() : nullptr;
            // With no window or no content nothing is subscribed; content_ stays empty and the
            // destructor has nothing to remove.
            if (!self || !content) {
                return;
            }
            self->content_ = content;
            // The handler holds a copy of the context but not the module, so it would go on
            // emitting after the module is gone if the destructor did not remove it.
            self->token_ = content->SizeChanged.add([context](std::shared_ptr<IInspectable> const&,
                                                              ui::SizeChangedEventArgs const&) {
                context.EmitJSEvent(u"RCTDeviceEventEmitter", u"didUpdateDimensions",
                                    [](IJSValueWriter& writer) { Dimensions().WriteTo(writer); });
            });
        });
        return module;
    }

    ~DeviceInfo() override {
        // The content may be destroyed first, and its event with it; then the lock fails and the
        // token is left alone.
        if (auto content = content_.lock()) {
            content->SizeChanged.remove(token_);
        }
    }

private:
    std::weak_ptr<ui::FrameworkElement> content_;
    event_token token_{};
};

std::string OsVersion() {
    // The kernel's release text, or an empty string when uname fails. It is copied out before the
    // local buffer goes.
    utsname names{};
    return uname(&names) == 0 ? names.release : "";
}

std::string Locale() {
    // The first variable that is set and not empty decides, so LC_ALL overrides the other two and
    // LANG is the last resort.
    for (auto const* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (char const* value = std::getenv(name); value && *value) {
            std::string locale = value;
            // Encoding and modifier are cut off: de_DE.UTF-8 becomes de_DE, and C.UTF-8 becomes C,
            // which names no language and so falls back to en_US.
            locale = locale.substr(0, locale.find_first_of(".@"));
            return locale == "C" || locale == "POSIX" ? "en_US" : locale;
        }
    }
    return "en_US";
}

ScriptFailure FailureOf(JSValue const& data) {
    auto const& members = data.AsObject();
    // A missing member reads as empty text, so a partial report still yields a failure.
    auto text = [&](char const* name) {
        const auto found = members.find(name);
        return found == members.end() ? std::string() : found->second.AsString();
    };
    std::string stack;
    if (const auto frames = members.find("stack"); frames != members.end()) {
        for (auto const& frame : frames->second.AsArray()) {
            auto const& at = frame.AsObject();
            auto field = [&](char const* name) {
                const auto found = at.find(name);
                return found == at.end() ? std::string() : found->second.AsString();
            };
            stack += "    at " + field("methodName") + " (" + field("file") + ":" +
                     field("lineNumber") + ":" + field("column") + ")\n";
        }
    }
    return {text("message"), stack, text("componentStack")};
}

} // namespace

// The providers copy what they need out of the services, because they may be run after this
// function has returned and its parameter is gone.
std::vector<NativeModuleRegistry::Registration> CoreModules(CoreModuleServices services) {
    std::vector<NativeModuleRegistry::Registration> modules;
    modules.emplace_back(u"DeviceInfo", &DeviceInfo::Make);
    modules.emplace_back(
        u"PlatformConstants",
        Constants(JSValueObject{
            {"isTesting", false},
            {"reactNativeVersion",
             JSValueObject{{"major", 0}, {"minor", 79}, {"patch", 7}, {"prerelease", nullptr}}},
            {"osVersion", OsVersion()},
            {"systemName", "Linux"},
        }));
    modules.emplace_back(u"SourceCode",
                         Constants(JSValueObject{{"scriptURL", services.scriptUrl}}));
    modules.emplace_back(u"I18nManager", [](IReactModuleBuilder& builder) {
        // The inner provider runs at once on the same builder, so the constants and the ignored
        // methods end up in one module.
        auto module = Constants(JSValueObject{{"isRTL", false},
                                              {"doLeftAndRightSwapInRTL", true},
                                              {"localeIdentifier", Locale()}})(builder);
        Ignored(builder, {u"allowRTL", u"forceRTL", u"swapLeftAndRightInRTL"});
        return module;
    });
    // The application is active while it runs: the desktop gives it no background.
    modules.emplace_back(u"AppState", [](IReactModuleBuilder& builder) {
        builder.AddConstantProvider([](IJSValueWriter& writer) {
            writer.WritePropertyName(u"initialAppState");
            writer.WriteString(u"active");
        });
        builder.AddMethod(u"getCurrentAppState", MethodReturnType::TwoCallbacks,
                          [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
                              done({JSValueObject{{"app_state", "active"}}});
                          });
        Ignored(builder, {u"addListener", u"removeListeners"});
        return std::make_shared<Plain>();
    });
    // The desktop's scheme is read on a thread of its own as the module is made, well before
    // the script first asks (synchronously); a read still going on then is waited for, at
    // most as long as the desktop's tool is given.
    modules.emplace_back(u"Appearance", [](IReactModuleBuilder& builder) {
        // A shared future can be copied into the method and read again on each call, which a plain
        // future cannot. Its state comes from std::async, so letting go of the last copy waits for
        // the thread to end.
        auto scheme = std::async(std::launch::async, app::detail::DesktopColorScheme).share();
        // The first call may block in get; later ones return the same value, so a scheme changed
        // on the desktop afterwards is not seen until the module is made again.
        builder.AddSyncMethod(u"getColorScheme",
                              [scheme](JSValueArray) { return JSValue(scheme.get()); });
        Ignored(builder, {u"setColorScheme", u"addListener", u"removeListeners"});
        return std::make_shared<Plain>();
    });
    // The desktop has no screen reader for the application to talk to, and none of the
    // display settings it asks about is on.
    modules.emplace_back(u"AccessibilityManager", [](IReactModuleBuilder& builder) {
        for (auto const* name :
             {u"getCurrentBoldTextState", u"getCurrentGrayscaleState",
              u"getCurrentInvertColorsState", u"getCurrentReduceMotionState",
              u"getCurrentDarkerSystemColorsState", u"getCurrentPrefersCrossFadeTransitionsState",
              u"getCurrentReduceTransparencyState", u"getCurrentVoiceOverState"}) {
            // Each query answers false through its first callback; the second is left uncalled.
            builder.AddMethod(name, MethodReturnType::TwoCallbacks,
                              [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
                                  done({false});
                              });
        }
        Ignored(builder, {u"setAccessibilityContentSizeMultipliers", u"setAccessibilityFocus",
                          u"announceForAccessibility", u"announceForAccessibilityWithOptions"});
        return std::make_shared<Plain>();
    });
    // A desktop window has no status bar.
    modules.emplace_back(u"StatusBarManager", [](IReactModuleBuilder& builder) {
        builder.AddConstantProvider([](IJSValueWriter& writer) {
            writer.WritePropertyName(u"HEIGHT");
            writer.WriteDouble(0);
            writer.WritePropertyName(u"DEFAULT_BACKGROUND_COLOR");
            writer.WriteInt64(0);
        });
        builder.AddMethod(u"getHeight", MethodReturnType::Callback,
                          [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
                              done({JSValueObject{{"height", 0.0}}});
                          });
        Ignored(builder, {u"setStyle", u"setHidden", u"setNetworkActivityIndicatorVisible",
                          u"setColor", u"setTranslucent", u"addListener", u"removeListeners"});
        return std::make_shared<Plain>();
    });
    modules.emplace_back(
        u"ExceptionsManager", [report = services.reportError](IReactModuleBuilder& builder) {
            builder.AddMethod(u"reportException", MethodReturnType::Void,
                              [report](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                                  auto const data = a.empty() ? JSValue() : a[0];
                                  const auto fatal = data.AsObject().find("isFatal");
                                  // A report without isFatal counts as not fatal.
                                  report(FailureOf(data), fatal != data.AsObject().end() &&
                                                              fatal->second.AsBoolean());
                              });
            // The two methods below take message and stack as separate arguments. They are packed
            // into the object form that reportException receives, so FailureOf serves all three;
            // the component stack comes out empty, and the method called decides whether the
            // failure is fatal.
            auto old = [report](bool fatal) {
                return [report, fatal](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                    JSValueObject data{{"message", a.empty() ? JSValue() : a[0]},
                                       {"stack", a.size() > 1 ? a[1] : JSValue()}};
                    report(FailureOf(JSValue(std::move(data))), fatal);
                };
            };
            builder.AddMethod(u"reportFatalException", MethodReturnType::Void, old(true));
            builder.AddMethod(u"reportSoftException", MethodReturnType::Void, old(false));
            Ignored(builder, {u"dismissRedbox", u"updateExceptionMessage"});
            return std::make_shared<Plain>();
        });
    // "Clipboard": the display's clipboard in a window, the process's own headless.
    modules.emplace_back(u"Clipboard", [](IReactModuleBuilder& builder) {
        builder.AddMethod(u"getString", MethodReturnType::Promise,
                          [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
                              done({ui::Clipboard::GetText()});
                          });
        // Called without an argument, this sets empty text.
        AddVoidMethod(builder, u"setString", [](JSValueArray const& a) {
            ui::Clipboard::SetText(a.empty() ? std::string() : a[0].AsString());
        });
        return std::make_shared<Plain>();
    });
    modules.emplace_back(u"DevSettings", [reload = services.reload](IReactModuleBuilder& builder) {
        // Both names do the same; a reason passed to the second is dropped.
        for (auto const* name : {u"reload", u"reloadWithReason"}) {
            builder.AddMethod(
                name, MethodReturnType::Void,
                [reload](JSValueArray, MethodResultCallback, MethodResultCallback) { reload(); });
        }
        Ignored(builder, {u"onFastRefresh", u"setHotLoadingEnabled", u"setProfilingEnabled",
                          u"toggleElementInspector", u"addMenuItem", u"openDebugger",
                          u"setIsShakeToShowDevMenuEnabled", u"addListener", u"removeListeners"});
        return std::make_shared<Plain>();
    });
    return modules;
}

} // namespace platform::react::detail
