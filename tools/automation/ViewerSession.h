#pragma once
// One VellumControl in a headless window, driven by the automation language: one
// command a line, each event the control sends printed as "event <message>".

#include "VellumControl.h"
#include "VellumViewManager.h"
#include "platform/dispatcher.h"
#include "platform/ui/compositor.h"
#include "platform/ui/window.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace automation {

// A script line that cannot be carried out; its text says why.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ViewerSession {
public:
    ViewerSession(std::ostream& out, std::chrono::milliseconds eventTimeout);
    ~ViewerSession();

    // Carries out one line of a script. Blank lines and lines starting with "#" do
    // nothing. Fails with ScriptError.
    void Execute(std::string_view line);
    bool QuitRequested() const { return quit_; }

    // Every message sent so far, in order.
    std::vector<std::string> const& Messages() const;

private:
    class PrintingContext;

    void Size(std::string_view args);
    void Props(std::string_view args);
    void Command(std::string_view args);
    void WaitEvent(std::string_view prefix);
    void Scroll(std::string_view args);
    void Pointer(std::string_view verb, std::string_view args);
    void Wheel(std::string_view args);
    void Find(std::string_view name);
    void Screenshot(std::string_view file);
    platform::ui::Point ParsePoint(std::string_view args, const char* usage) const;

    platform::Dispatcher dispatcher_;
    std::shared_ptr<PrintingContext> context_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<Vellum::VellumViewManager> viewManager_;
    std::shared_ptr<platform::IInspectable> view_;
    platform::ui::Compositor compositor_;
    std::ostream& out_;
    std::chrono::milliseconds eventTimeout_;
    size_t eventsSeen_ = 0;
    bool quit_ = false;
};

} // namespace automation
