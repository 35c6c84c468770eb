/*
 * Runs an automation script against the live application on its UI thread. RunAutomation opens the
 * script, then lets a session run it, with a view target that turns property updates and commands
 * into view manager calls, and with two host events that feed the session. Before each such call
 * the target settles anew which view it acts on, so a viewer the script mounts later takes over
 * from the automation's own. The exit status joins the session's result with the application's.
 */
#include "HostAutomation.h"

#include "App.h"
#include "MainPage.h"
#include "Session.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/ui/frame.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace Quillet {

using namespace platform;

namespace {

class HostViewTarget final : public automation::ViewTarget {
public:
    explicit HostViewTarget(std::shared_ptr<react::ReactNativeHost> host)
        : host_(std::move(host)) {}

    void UpdateProperties(react::JSValue properties) override {
        EnsureView();
        react::JSValueTreeReader reader(std::move(properties));
        as<react::IViewManagerWithNativeProperties>(viewManager_)->UpdateProperties(view_, reader);
    }

    void DispatchCommand(hstring const& name, react::JSValue arguments) override {
        EnsureView();
        react::JSValueTreeReader reader(std::move(arguments));
        as<react::IViewManagerWithCommands>(viewManager_)->DispatchCommand(view_, name, reader);
    }

private:
    // The script's first viewer when it has one, else one of the automation's own.
    void EnsureView() {
        viewManager_ = host_->ViewManager(u"Vellum");
        if (!viewManager_) {
            throw automation::ScriptError("no package registers a view manager named Vellum");
        }
        // Looked for before the view kept from an earlier call, so the script's viewer wins even
        // over one already made here.
        if (auto scriptView = hooks::ScriptViewOf(*host_, u"Vellum")) {
            view_ = scriptView;
            return;
        }
        if (view_) {
            return;
        }
        // The script's first screen replaces the root view's children: a viewer of the
        // automation's own joins them once that screen is made, or it would be taken off
        // again, however far its load had come.
        Dispatcher::RequireCurrent().RunUntil(
            [this] { return hooks::ScriptScreenShown(*host_) || ui::Application::ExitRequested(); },
            std::chrono::seconds(10));
        // Asked again because the wait ran the dispatcher, and the script may have mounted its
        // viewer meanwhile. The code goes on the same way whether the wait ended by the screen, an
        // exit request or the ten seconds.
        if (auto scriptView = hooks::ScriptViewOf(*host_, u"Vellum")) {
            view_ = scriptView;
            return;
        }
        auto frame = try_as<ui::Frame>(ui::Window::Current()->Content());
        auto page = frame ? try_as<MainPage>(frame->Content()) : nullptr;
        if (!page || !page->RootView()) {
            throw automation::ScriptError("the window shows no main page with a root view");
        }
        // Kept in view_, so that later calls reuse this viewer instead of appending another.
        view_ = viewManager_->CreateView();
        page->RootView()->AppendChild(as<ui::UIElement>(view_));
    }

    std::shared_ptr<react::ReactNativeHost> host_;
    std::shared_ptr<react::IViewManager> viewManager_;
    std::shared_ptr<IInspectable> view_;
};

} // namespace

int RunAutomation(std::string const& scriptPath, std::chrono::milliseconds eventTimeout) {
    std::string why;
    auto script = automation::Session::OpenScript(scriptPath, why);
    // Returns before any handler is attached, so nothing has to be undone here.
    if (!script) {
        std::cerr << "quillet: cannot open script '" << scriptPath << "': " << why << "\n";
        return 2;
    }
    auto host = as<App>(ui::Application::Current())->Base()->Host();
    HostViewTarget target(host);
    automation::Session session(std::cout, eventTimeout, *ui::Window::Current(), target);
    // Both handlers hold the session, a local of this function, by reference. Their tokens are
    // kept so that they can be taken off after Run, before the session goes.
    const auto sent = host->EventSent.add(
        [&session](std::shared_ptr<IInspectable> const&, hstring const&,
                   react::JSValue const& payload) { session.NoteEvent(payload); });
    const auto delivered = host->ScriptEventDelivered.add(
        [&session](std::string const& handler, react::JSValue const& event) {
            session.NoteScriptEvent(handler, event);
        });
    session.SetInterrupt([] { return ui::Application::ExitRequested(); });
    session.SetBusy([host] { return hooks::ScriptBusy(*host); });
    session.SetMidChange([host] { return hooks::ScriptMidBatch(*host); });
    int status = session.Run(std::move(script), std::cerr, "quillet");
    host->EventSent.remove(sent);
    host->ScriptEventDelivered.remove(delivered);
    if (ui::Application::ExitRequested()) {
        // The larger status wins: a failed line's 1 stays 1 when the application exits with 0, and
        // a 0 becomes 1 when it exits with 1.
        status = std::max(status, ui::Application::ExitStatus());
    }
    return status;
}

} // namespace Quillet
