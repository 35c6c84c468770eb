#pragma once
// The top of an element tree: gives it its size and runs its layout. Layout runs on
// the dispatcher after the work that invalidated it, as a real UI framework does.

#include "platform/object.h"
#include "platform/ui/framework_element.h"

#include <memory>

namespace platform::ui {

class Window : public Object {
public:
    // The window of the calling UI thread, or null. Tools and tests that host elements
    // in windows of their own leave it unset.
    static std::shared_ptr<Window> Current();
    static void SetCurrent(std::shared_ptr<Window> window);

    std::shared_ptr<FrameworkElement> Content() const { return content_; }
    void Content(std::shared_ptr<FrameworkElement> content);

    Size ClientSize() const { return size_; }
    // Set from outside: by the windowing system, a driver or a test.
    void SetClientSize(Size size);

    // Pointer input in window coordinates, routed to the deepest element under the
    // point and then to its ancestors until a handler marks the event handled. A
    // wheel turn that nobody handled scrolls the nearest scroll viewer under it.
    void PointerTapped(Point position);
    void PointerDoubleTapped(Point position);
    void PointerWheelChanged(Point position, int32_t wheelDelta, VirtualKeyModifiers modifiers);
    // The deepest element whose laid-out rectangle holds the point, or null.
    std::shared_ptr<UIElement> HitTest(Point position) const;

    // Schedules one layout pass on the UI thread, unless one is pending already.
    void InvalidateLayout();
    // Measures and arranges the tree now, then raises the SizeChanged events.
    void UpdateLayout();

private:
    std::shared_ptr<FrameworkElement> content_;
    Size size_;
    bool layoutPending_ = false;
};

} // namespace platform::ui
