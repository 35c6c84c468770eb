#pragma once
// A root view's keys as React Native for Windows gives them to views: a key that went
// down while one of the script's views, or an element inside one, had focus (or, with
// nothing focused, lay under the pointer) is a "topKeyDown" event of the nearest of the
// script's views there, which bubbles to its ancestors' onKeyDown. The event names the key
// ("Enter", "f", "F3") and the modifiers held. The native side goes on to do with the key
// what it does: the script's answer comes too late to stop it.

#include "platform/event.h"
#include "platform/react/js_value.h"

#include <functional>
#include <memory>

namespace platform::react {
class ReactRootView;
}

namespace platform::react::detail {

class ViewRegistry;

class KeyDispatcher {
public:
    // Hands the script a view's key event: its tag and the event.
    using Send = std::function<void(int64_t tag, JSValue event)>;

    KeyDispatcher(ViewRegistry const& views, std::shared_ptr<ReactRootView> const& root, Send send);
    KeyDispatcher(KeyDispatcher const&) = delete;
    KeyDispatcher& operator=(KeyDispatcher const&) = delete;
    ~KeyDispatcher();

private:
    ViewRegistry const& views_;
    std::weak_ptr<ReactRootView> root_;
    Send send_;
    event_token keyDown_{};
};

} // namespace platform::react::detail
