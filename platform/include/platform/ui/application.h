#pragma once
// The application object and its start. One application runs at a time: Start runs
// the initialization callback on the UI thread it creates, where the callback makes
// the application object; the platform then launches or activates it and runs the UI
// thread until Exit.
//
// An application class is composed over a platform base (ReactApplication): it holds
// the base object and forwards to it whatever it does not handle itself. Once the
// application object is made (platform::make), the base registers it as the current
// application, which keeps it alive.

#include "platform/app/activated_event_args.h"
#include "platform/hstring.h"
#include "platform/object.h"

#include <functional>
#include <memory>

namespace platform::ui {

class Window;

enum class ComponentResourceLocation { Application = 0, Nested = 1 };

struct ApplicationInitializationCallbackParams {};
using ApplicationInitializationCallback =
    std::function<void(ApplicationInitializationCallbackParams const&)>;

// What the platform asks of the application object; the base answers for whatever the
// application class does not override. An activation of a kind with a handler of its
// own reaches that handler (a protocol activation has none: it reaches OnActivated);
// the base's handler of a kind hands the activation on to OnActivated, the generic one,
// of the application object; a background activation, which shows nothing, stops there.
struct IApplicationOverrides : virtual IInspectable {
    virtual void OnActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnLaunched(app::LaunchActivatedEventArgs const& args) = 0;
    virtual void OnFileActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnSearchActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnShareTargetActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnFileOpenPickerActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnFileSavePickerActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnCachedFileUpdaterActivated(app::ActivatedEventArgs const& args) = 0;
    virtual void OnWindowCreated(std::shared_ptr<Window> const& window) = 0;
    virtual void OnBackgroundActivated(app::ActivatedEventArgs const& args) = 0;
};

// An object composed over a platform base, told its own strong reference once made.
struct IComposableOuter : virtual IInspectable {
    virtual void OnComposed(std::shared_ptr<IInspectable> const& self) = 0;
};

// Makes a runtime object; a composed one then hands its strong reference to its base.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    if (auto outer = try_as<IComposableOuter>(object)) {
        outer->OnComposed(object);
    }
    return object;
}

class Application : public Object, public IApplicationOverrides {
public:
    // Creates the UI thread, runs `callback` there, then launches or activates the
    // application as the process was started (see app/launch_options.h) and runs the
    // UI thread until Exit. Returns the exit status Exit was given. Fails with
    // E_ILLEGAL_METHOD_CALL while an application runs; once Start has returned, the
    // process is as it was before, and an application may start again.
    static int Start(ApplicationInitializationCallback callback);

    // The application object (the outer object of a composed application), or null
    // before one is made.
    static std::shared_ptr<IInspectable> Current();

    // Ends the UI thread's loop; Start returns `status`. Callable from any thread; the
    // first call decides the status.
    static void Exit(int status = 0);
    // Whether Exit was called, and with what.
    static bool ExitRequested();
    static int ExitStatus();

    // Reads the markup file at `resourceLocator` ("ms-appx:///..."), builds its element
    // tree and makes it the content of `component`. Element types resolve through the
    // current application's metadata provider, or the platform's when no application
    // runs. Named elements become findable from the component; elements with
    // x:ConnectionId are handed to its IComponentConnector.
    static void
    LoadComponent(std::shared_ptr<IInspectable> const& component, hstring const& resourceLocator,
                  ComponentResourceLocation location = ComponentResourceLocation::Application);

    // The default behaviour of a launch and of the generic activation: nothing. Each
    // kind's own handler hands the activation on to the current application's
    // OnActivated, except a background activation's, which does nothing.
    void OnActivated(app::ActivatedEventArgs const& args) override;
    void OnLaunched(app::LaunchActivatedEventArgs const& args) override;
    void OnFileActivated(app::ActivatedEventArgs const& args) override;
    void OnSearchActivated(app::ActivatedEventArgs const& args) override;
    void OnShareTargetActivated(app::ActivatedEventArgs const& args) override;
    void OnFileOpenPickerActivated(app::ActivatedEventArgs const& args) override;
    void OnFileSavePickerActivated(app::ActivatedEventArgs const& args) override;
    void OnCachedFileUpdaterActivated(app::ActivatedEventArgs const& args) override;
    void OnWindowCreated(std::shared_ptr<Window> const& window) override;
    void OnBackgroundActivated(app::ActivatedEventArgs const& args) override;

protected:
    Application() = default;

    // Makes `outer` the current application; the platform holds it from now on.
    static void RegisterCurrent(std::shared_ptr<IInspectable> const& outer);
};

} // namespace platform::ui
