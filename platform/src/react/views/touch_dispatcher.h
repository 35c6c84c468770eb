#pragma once
// A root view's pointer input as React Native's touch events. A press over one of the
// script's views starts a touch ("topTouchStart") aimed at the deepest view there that takes
// pointer events; while the button is held, the pointer's moves are the touch's moves and its
// release the touch's end, wherever the pointer goes. A native gesture that takes the pointer
// (a drag that scrolls) cancels the touch, unless the view the script made its responder
// keeps native gestures away. There is one pointer: identifier 0.

#include "platform/event.h"
#include "platform/react/js_value.h"
#include "platform/ui/geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::react {
class ReactRootView;
}

namespace platform::react::detail {

class ViewRegistry;
struct JSResponder;

class TouchDispatcher {
public:
    // Hands the script a touch event: its type, every touch, the indices of those it is about.
    using Send = std::function<void(std::string const& type, JSValueArray touches,
                                    JSValueArray changedIndices)>;

    TouchDispatcher(ViewRegistry const& views, int64_t rootTag,
                    std::shared_ptr<ReactRootView> const& root, JSResponder const& responder,
                    Send send);
    TouchDispatcher(TouchDispatcher const&) = delete;
    TouchDispatcher& operator=(TouchDispatcher const&) = delete;
    ~TouchDispatcher();

private:
    void Pressed(ui::Point position);
    void Touch(std::string const& type, ui::Point position);

    ViewRegistry const& views_;
    int64_t rootTag_;
    std::weak_ptr<ReactRootView> root_;
    JSResponder const& responder_;
    Send send_;
    int64_t target_ = 0;
    event_token pressed_{}, moved_{}, released_{}, canceled_{};
};

} // namespace platform::react::detail
