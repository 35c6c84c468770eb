/*
 * Lets the script set the window's title and full-screen state, end the application and hear of
 * dropped files. The provider makes a module object and registers methods that look up the current
 * window at each call, so only the drop handler is tied to one window. The initializer attaches
 * that handler through Listen, and the object's destructor takes it off again. Arguments are
 * checked before the window is looked up, so a wrong one is refused even when there is no window.
 */
#include "WindowModule.h"

#include "platform/event.h"
#include "platform/hresult.h"
#include "platform/react/react_module_builder.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace Quillet {

using namespace platform;
using namespace platform::react;

namespace {

class WindowModuleObject final : public Object {
public:
    ~WindowModuleObject() override {
        // The lock fails when the window has gone or Listen never found one; in both cases there
        // is no handler to take off.
        if (auto window = window_.lock()) {
            window->FileDropped.remove(dropped_);
        }
    }

    // Tells the script of each file dropped on the window from now on.
    void Listen(ReactContext const& context) {
        auto window = ui::Window::Current();
        if (!window) {
            return;
        }
        // Kept together with the token, since the destructor must remove the handler from this
        // very window, whichever is current by then.
        window_ = window;
        // The handler captures a copy of the context and not the module object, so it uses no
        // member of it.
        dropped_ = window->FileDropped.add([context](std::shared_ptr<IInspectable> const&,
                                                     ui::FileDroppedEventArgs& args) {
            context.EmitJSEvent(
                u"RCTDeviceEventEmitter", u"quilletFileDropped", [&args](IJSValueWriter& writer) {
                    JSValue(JSValueObject{{"path", to_string(args.Path)}}).WriteTo(writer);
                });
        });
    }

private:
    std::weak_ptr<ui::Window> window_;
    event_token dropped_{};
};

// The argument a method takes, which must be of `type`: a script that passes anything else
// has a mistake to be told of.
JSValue const& Argument(JSValueArray const& arguments, JSValueType type, char const* method) {
    // Only the first argument is looked at; further ones are ignored.
    if (arguments.empty() || arguments[0].Type() != type) {
        // Any type but String is worded as "boolean", so a method that takes another type needs
        // its word added here. setTitle(5) is told "QuilletWindow.setTitle takes a string".
        throw hresult_error(hr::invalid_parameter,
                            to_hstring(std::string("QuilletWindow.") + method + " takes a " +
                                       (type == JSValueType::String ? "string" : "boolean")));
    }
    // The reference points into the caller's array and is good only as long as that array.
    return arguments[0];
}

void AddVoid(IReactModuleBuilder& builder, char16_t const* name,
             std::function<void(JSValueArray const&)> method) {
    // A void method has no answer to give, so both callbacks are dropped and the method sees just
    // its arguments.
    builder.AddMethod(name, MethodReturnType::Void,
                      [method = std::move(method)](JSValueArray arguments, MethodResultCallback,
                                                   MethodResultCallback) { method(arguments); });
}

} // namespace

ReactModuleProvider WindowModule() {
    return [](IReactModuleBuilder& builder) {
        auto module = std::make_shared<WindowModuleObject>();
        // Held weakly, so that the initializer does not keep the module alive and does nothing
        // once it has gone.
        builder.AddInitializer([weak = std::weak_ptr(module)](ReactContext const& context) {
            if (auto self = weak.lock()) {
                self->Listen(context);
            }
        });
        AddVoid(builder, u"setTitle", [](JSValueArray const& a) {
            const auto& text = Argument(a, JSValueType::String, "setTitle");
            if (auto window = ui::Window::Current()) {
                window->Title(to_hstring(text.AsString()));
            }
        });
        AddVoid(builder, u"setFullScreen", [](JSValueArray const& a) {
            const bool on = Argument(a, JSValueType::Boolean, "setFullScreen").AsBoolean();
            if (auto window = ui::Window::Current()) {
                window->FullScreen(on);
            }
        });
        builder.AddMethod(u"isFullScreen", MethodReturnType::Promise,
                          [](JSValueArray, MethodResultCallback done, MethodResultCallback) {
                              auto window = ui::Window::Current();
                              // With no window the promise is resolved with false, not rejected.
                              done({window && window->FullScreen()});
                          });
        AddVoid(builder, u"close", [](JSValueArray const&) { ui::Application::Exit(0); });
        // For NativeEventEmitter, which tells a module of its listeners: every drop is
        // told, listened for or not.
        AddVoid(builder, u"addListener", [](JSValueArray const&) {});
        AddVoid(builder, u"removeListeners", [](JSValueArray const&) {});
        return module;
    };
}

} // namespace Quillet
