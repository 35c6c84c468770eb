/*
 * Script lines enter through Execute or Run, and session_ reaches the view through the ViewTarget
 * overrides, which pass properties and commands to viewManager_. Events travel back through
 * PrintingContext into session_. The destructor drains the dispatcher while the members still
 * exist.
 */
#pragma once
// One VellumControl in a headless window of its own (1024 x 768 until told
// otherwise), driven by the automation language: what vellum-driver runs.

#include "Session.h"
#include "VellumViewManager.h"
#include "platform/dispatcher.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <string_view>

namespace automation {

class ViewerSession final : public ViewTarget {
public:
    ViewerSession(std::ostream& out, std::chrono::milliseconds eventTimeout);
    ~ViewerSession() override;

    void Execute(std::string_view line) { session_->Execute(line); }
    int Run(std::unique_ptr<std::istream> script, std::ostream& errors) {
        return session_->Run(std::move(script), errors, "vellum-driver");
    }
    bool QuitRequested() const { return session_->QuitRequested(); }
    std::vector<std::string> const& Messages() const { return session_->Messages(); }

    void UpdateProperties(platform::react::JSValue properties) override;
    void DispatchCommand(platform::hstring const& name,
                         platform::react::JSValue arguments) override;

private:
    class PrintingContext;

    // Declaration order matters: window_ must exist before session_, which is built from it, and
    // PrintingContext refers to session_, so viewManager_ goes first on destruction and
    // dispatcher_ last.
    platform::Dispatcher dispatcher_;
    std::shared_ptr<platform::ui::Window> window_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<Vellum::VellumViewManager> viewManager_;
    std::shared_ptr<platform::IInspectable> view_;
};

} // namespace automation
