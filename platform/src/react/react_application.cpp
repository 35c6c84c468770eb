/*
 * Gives an application a lazily made React host and a window with a frame to show it in. The
 * settings can be replaced up to the first call of Host(), which builds the host from whatever is
 * held then; a later replacement does not reach that host. Launch and activation do the same
 * thing: they give the current window a frame if it has no content.
 */
#include "platform/react/react_application.h"

#include "platform/app/launch_options.h"
#include "platform/ui/frame.h"
#include "platform/ui/window.h"

namespace platform::react {

ReactApplication::ReactApplication() : settings_(std::make_shared<ReactInstanceSettings>()) {}

void ReactApplication::Compose(std::shared_ptr<IInspectable> const& outer) {
    outer_ = outer;
    RegisterCurrent(outer);
}

std::shared_ptr<IInspectable> ReactApplication::Outer() {
    // The outer object is held weakly; with none composed, or once it is gone, this object answers
    // for itself.
    if (auto outer = outer_.lock()) {
        return outer;
    }
    return get_strong<IInspectable>();
}

void ReactApplication::InstanceSettings(std::shared_ptr<ReactInstanceSettings> value) {
    if (!value) {
        throw hresult_error(hr::pointer);
    }
    settings_ = std::move(value);
}

std::shared_ptr<ReactNativeHost> ReactApplication::Host() {
    if (!host_) {
        if (app::GetLaunchOptions().developerMode) {
            settings_->UseDeveloperSupport(true);
            settings_->UseLiveReload(true);
            settings_->UseDirectDebugger(true);
        }
        host_ = std::make_shared<ReactNativeHost>(settings_);
    }
    return host_;
}

void ReactApplication::EnsureFrame() {
    auto window = ui::Window::Current();
    if (window && !window->Content()) {
        window->Content(std::make_shared<ui::Frame>());
    }
}

void ReactApplication::OnLaunched(app::LaunchActivatedEventArgs const&) {
    EnsureFrame();
}

void ReactApplication::OnActivated(app::ActivatedEventArgs const&) {
    EnsureFrame();
}

} // namespace platform::react
