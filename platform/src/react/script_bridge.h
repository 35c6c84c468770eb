#pragma once
// The native side of the bridge to the script: it starts the script's process with the
// host's registry, runs the root view's component, applies what the script sends on
// the UI thread (in order, in bounded turns, so that a flood never keeps the UI
// thread from its other work) and sends the views' events to the script.
//
// A script failure (its error, a malformed message, its process ending) is reported
// on standard error; it ends the application unless the host's developer support is
// on.

#include "platform/dispatcher.h"
#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/js_value.h"
#include "platform/ui/flex/flex_node.h"
#include "platform/ui/geometry.h"
#include "script_process.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::react {
class ReactNativeHost;
class ReactRootView;
} // namespace platform::react

namespace platform::react::detail {

class ScriptBridge {
public:
    // Starts the script on `rootView`. Fails when the bundle is missing or the process
    // cannot start.
    ScriptBridge(ReactNativeHost& host, std::shared_ptr<ReactRootView> const& rootView);
    ScriptBridge(ScriptBridge const&) = delete;
    ScriptBridge& operator=(ScriptBridge const&) = delete;
    ~ScriptBridge();

    // A view sent an event: the script gets it when the view is one of its own.
    void SendEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                   JSValue const& payload);

    // The first view the script made through that view manager and still has, or null.
    std::shared_ptr<IInspectable> FirstViewOf(hstring const& viewManagerName) const;

private:
    struct View {
        std::shared_ptr<IInspectable> view;
        hstring managerName;
        int64_t parent = 0;
        std::vector<int64_t> children;
        // Every property the script has set and not taken back: the view's style for
        // the flexbox pass.
        JSValueObject props;
    };
    // What the reader thread hands the UI thread.
    struct Inbox {
        std::mutex mutex;
        std::deque<JSValue> messages;
        bool drainPosted = false;
        bool ended = false;
        int endStatus = 0;
        std::string malformed;
    };

    void Receive(std::string line);
    void Ended(int status);
    void PostDrain();
    void Drain();
    // False once a failure has stopped the bridge.
    bool Apply(JSValue const& message, size_t& opsBudget);
    void ApplyOp(JSValue const& op);
    void Create(int64_t tag, hstring const& viewName, JSValue const& props);
    void Update(View& view, JSValue const& props);
    void SetChildren(int64_t tag, JSValue const& children);
    void Remove(int64_t tag);
    void Forget(int64_t tag);
    void Command(View& view, hstring const& command, JSValue const& args);
    View& ViewAt(int64_t tag);
    void Fail(std::string const& what);
    // The flexbox pass over the script's views, in a root view of `size`.
    void LayOut(ui::Size size);
    ui::flex::FlexNode NodeFor(int64_t tag);
    void Place(std::vector<int64_t> const& tags, std::vector<ui::flex::FlexNode> const& nodes);
    void Send(JSValue const& message);
    JSValue InitMessage() const;

    ReactNativeHost& host_;
    std::weak_ptr<ReactRootView> rootView_;
    Dispatcher& dispatcher_;
    const int64_t rootTag_ = 1;
    std::vector<int64_t> rootChildren_;
    std::unordered_map<int64_t, View> views_;
    std::unordered_map<IInspectable const*, int64_t> tags_;
    bool stopped_ = false;
    bool shuttingDown_ = false;
    // Where a batch interrupted at the end of a turn goes on.
    JSValue currentBatch_;
    size_t currentOp_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Inbox inbox_;
    // Last, so that it goes first: its reader thread hands lines to the members above.
    std::unique_ptr<ScriptProcess> process_;
};

} // namespace platform::react::detail
