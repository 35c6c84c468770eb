#pragma once
// A React context that keeps every event dispatched to it, payload and all.

#include "platform/react/js_value.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_context.h"

#include <string>
#include <vector>

namespace testing_support {

struct DispatchedEvent {
    std::weak_ptr<platform::IInspectable> view; // recording must not keep the view alive
    platform::hstring name;
    platform::react::JSValue payload;
};

class RecordingReactContext : public platform::react::IReactContext {
public:
    void DispatchEvent(std::shared_ptr<platform::IInspectable> const& view,
                       platform::hstring const& eventName,
                       platform::react::JSValueArgWriter const& args) override {
        platform::react::JSValueTreeWriter writer;
        args(writer);
        events.push_back({view, eventName, writer.TakeValue()});
    }

    // The "message" member of each event, in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (auto const& e : events) {
            auto const& members = e.payload.AsObject();
            auto it = members.find("message");
            out.push_back(it == members.end() ? "<no message>" : it->second.AsString());
        }
        return out;
    }

    std::vector<DispatchedEvent> events;
};

} // namespace testing_support
