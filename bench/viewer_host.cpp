/*
 * Puts a viewer control in a window and drives it through its view manager: properties and
 * commands go in as value trees, and the events it sends come back through a context that appends
 * them to a list. WaitForEvent runs the dispatcher and reads that list with a cursor kept between
 * calls, so waits must be made in the order the events are expected.
 */
#include "viewer_host.h"

#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"

#include <optional>
#include <stdexcept>

namespace bench {

using namespace platform;

class ViewerHost::RecordingContext : public react::IReactContext {
public:
    void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const&,
                       react::JSValueArgWriter const& args) override {
        // Taken before the payload is built, so the cost of recording an event stays out of its
        // time.
        const auto sent = Clock::now();
        react::JSValueTreeWriter writer;
        args(writer);
        const auto payload = writer.TakeValue();
        // An event without a "message" is kept as an empty string, which only an empty prefix
        // matches.
        const auto message = payload.AsObject().find("message");
        events.push_back(
            {message == payload.AsObject().end() ? std::string() : message->second.AsString(),
             sent});
    }

    struct Event {
        std::string message;
        Clock::time_point sent;
    };
    std::vector<Event> events;
};

ViewerHost::ViewerHost(float width, float height)
    : context_(std::make_shared<RecordingContext>()), window_(std::make_shared<ui::Window>()),
      viewManager_(std::make_shared<Vellum::VellumViewManager>()) {
    viewManager_->SetReactContext(react::ReactContext(context_));
    auto view = viewManager_->CreateView();
    control_ = as<Vellum::VellumControl>(view);
    window_->Content(control_);
    window_->SetClientSize({width, height});
    dispatcher_.RunUntilIdle();
}

ViewerHost::~ViewerHost() {
    dispatcher_.RunUntilIdle();
}

void ViewerHost::Update(react::JSValueObject props) {
    react::JSValueTreeReader reader(react::JSValue(std::move(props)));
    std::shared_ptr<IInspectable> view = control_;
    viewManager_->UpdateProperties(view, reader);
}

void ViewerHost::Command(std::string const& name, react::JSValueArray args) {
    react::JSValueTreeReader reader(react::JSValue(std::move(args)));
    std::shared_ptr<IInspectable> view = control_;
    viewManager_->DispatchCommand(view, to_hstring(name), reader);
}

ViewerHost::Clock::time_point ViewerHost::WaitForEvent(std::string_view prefix,
                                                       std::chrono::milliseconds timeout) {
    auto const& events = context_->events;
    std::optional<Clock::time_point> sent;
    // Stops just past the first match: if "loadComplete|" matches at index 1, the next wait starts
    // at index 2, and events passed over are not looked at again. Indexing, unlike an iterator,
    // survives the list growing between calls.
    auto seen = [&] {
        for (; eventsSeen_ < events.size() && !sent; ++eventsSeen_) {
            auto const& event = events[eventsSeen_];
            // Checked before the prefix, so waiting for "error|" throws too. The throw skips the
            // increment, leaving the cursor on this event for the next wait to meet again.
            if (event.message.starts_with("error|")) {
                throw std::runtime_error("the viewer sent " + event.message);
            }
            if (event.message.starts_with(prefix)) {
                sent = event.sent;
                lastFound_ = event.message;
            }
        }
        return sent.has_value();
    };
    if (!dispatcher_.RunUntil(seen, timeout)) {
        throw std::runtime_error("no event starting with '" + std::string(prefix) + "' within " +
                                 std::to_string(timeout.count()) + " ms");
    }
    return *sent;
}

} // namespace bench
