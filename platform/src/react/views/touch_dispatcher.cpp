/*
 * Turns the root view's four pointer events into touch events for the script. A press asks the
 * view registry which view lies there and keeps its tag in target_, and the moves, release or
 * cancel that follow are sent for that tag wherever the pointer is by then. A target_ of 0 means
 * no touch is under way, so Touch drops whatever arrives in that state, such as a hovering
 * pointer's moves. The registry and the responder are held by reference and must outlive the
 * dispatcher, while the root is held weakly.
 */
#include "touch_dispatcher.h"

#include "platform/react/react_root_view.h"
#include "platform/ui/element_points.h"
#include "platform/ui/window.h"
#include "react/modules/ui_manager_module.h"
#include "view_registry.h"

#include <chrono>

namespace platform::react::detail {

namespace {

// Read from the steady clock, so differences between two touches stay right when the system time
// is changed. The value is not a time of day.
double Milliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TouchDispatcher::TouchDispatcher(ViewRegistry const& views, int64_t rootTag,
                                 std::shared_ptr<ReactRootView> const& root,
                                 JSResponder const& responder, Send send)
    : views_(views), rootTag_(rootTag), root_(root), responder_(responder), send_(std::move(send)) {
    // With no element to relate it to, the position is taken in the window's coordinates, which is
    // what ViewAt and Touch expect.
    auto at = [](ui::PointerRoutedEventArgs const& args) { return args.GetPosition(nullptr); };
    pressed_ = root->PointerPressed.add(
        [this, at](std::shared_ptr<IInspectable> const&, ui::PointerRoutedEventArgs& args) {
            Pressed(at(args));
        });
    moved_ = root->PointerMoved.add(
        [this, at](std::shared_ptr<IInspectable> const&, ui::PointerRoutedEventArgs& args) {
            Touch("topTouchMove", at(args));
        });
    released_ = root->PointerReleased.add(
        [this, at](std::shared_ptr<IInspectable> const&, ui::PointerRoutedEventArgs& args) {
            Touch("topTouchEnd", at(args));
            // Cleared only after the event is sent, because Touch sends nothing once target_ is 0.
            target_ = 0;
        });
    canceled_ = root->PointerCanceled.add(
        [this, at](std::shared_ptr<IInspectable> const&, ui::PointerRoutedEventArgs& args) {
            Touch("topTouchCancel", at(args));
            target_ = 0;
        });
}

// The handlers capture `this`, so they have to come off a root that outlives the dispatcher. If
// the root is gone there is nothing to remove.
TouchDispatcher::~TouchDispatcher() {
    if (auto root = root_.lock()) {
        root->PointerPressed.remove(pressed_);
        root->PointerMoved.remove(moved_);
        root->PointerReleased.remove(released_);
        root->PointerCanceled.remove(canceled_);
    }
}

void TouchDispatcher::Pressed(ui::Point position) {
    auto root = root_.lock();
    auto window = root ? root->OwnerWindow() : nullptr;
    target_ = views_.ViewAt(rootTag_, position);
    if (!window || target_ == 0) {
        return;
    }
    // The condition reads responder_ each time it is called, so a responder the script picks after
    // the press still counts.
    window->CapturePointer(
        root, [this] { return responder_.tag != 0 && responder_.blockNativeResponder; });
    Touch("topTouchStart", position);
}

void TouchDispatcher::Touch(std::string const& type, ui::Point position) {
    auto root = root_.lock();
    if (!root || target_ == 0) {
        return;
    }
    // Page coordinates are the window position less the root's origin: with the root at (100, 50),
    // a press at (130, 90) has pageX 30 and pageY 40. The same point stands in for the location
    // when the target has no element or the position cannot be mapped into it.
    const ui::Point rootOrigin = root->WindowOrigin();
    // Within the target, through whatever transforms it and its ancestors carry; a nested
    // Text's within the Text that shows it.
    ui::Point location{position.X - rootOrigin.X, position.Y - rootOrigin.Y};
    auto span = views_.NestedTextPlace(target_);
    if (auto element = span ? span->paragraph : views_.ElementOf(target_)) {
        location = ui::WindowToLocal(*element, position).value_or(location);
    }
    JSValueObject touch{{"identifier", 0},
                        {"target", target_},
                        {"pageX", position.X - rootOrigin.X},
                        {"pageY", position.Y - rootOrigin.Y},
                        {"locationX", location.X},
                        {"locationY", location.Y},
                        {"timestamp", Milliseconds()}};
    // The one touch is both the whole list and the changed one, hence index 0.
    send_(type, JSValueArray{JSValue(std::move(touch))}, JSValueArray{0});
}

} // namespace platform::react::detail
