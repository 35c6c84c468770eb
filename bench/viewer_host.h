#pragma once
// One VellumControl in a window of its own, made and updated through its view manager
// as the script's host does, keeping every event it sends with the moment it was sent.

#include "VellumControl.h"
#include "VellumViewManager.h"
#include "platform/dispatcher.h"
#include "platform/react/js_value.h"
#include "platform/ui/window.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class ViewerHost {
public:
    using Clock = std::chrono::steady_clock;

    ViewerHost(float width, float height);
    // Lets loads and renders still in flight finish first.
    ~ViewerHost();

    // One property update, as the script sends it.
    void Update(platform::react::JSValueObject props);
    // One command with its arguments, as the script sends it.
    void Command(std::string const& name, platform::react::JSValueArray args);

    // Runs the UI thread until an event whose message starts with `prefix` has been
    // sent, and returns when it was sent; fails with std::runtime_error after `timeout`
    // or when an "error|" event comes instead.
    Clock::time_point WaitForEvent(std::string_view prefix, std::chrono::milliseconds timeout);
    // The whole message of the event WaitForEvent found last.
    std::string const& LastFound() const { return lastFound_; }
    void RunUntilIdle() { dispatcher_.RunUntilIdle(); }
    // Runs the UI thread for about `time`, whatever is in flight.
    void RunFor(std::chrono::milliseconds time) {
        dispatcher_.RunUntil([] { return false; }, time);
    }
    // Ends as the application does: work in flight is dropped or aborted, then what
    // remains unwinds.
    void Shutdown() {
        dispatcher_.BeginShutdown();
        dispatcher_.RunUntilIdle();
    }

    Vellum::VellumControl& Control() const { return *control_; }
    std::shared_ptr<Vellum::VellumControl> const& ControlPtr() const { return control_; }
    platform::ui::Window& Window() const { return *window_; }

private:
    class RecordingContext;

    platform::Dispatcher dispatcher_;
    std::shared_ptr<RecordingContext> context_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<Vellum::VellumViewManager> viewManager_;
    std::shared_ptr<Vellum::VellumControl> control_;
    size_t eventsSeen_ = 0;
    std::string lastFound_;
};

} // namespace bench
