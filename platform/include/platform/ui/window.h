#pragma once
// The top of an element tree: gives it its size and runs its layout. Layout runs on
// the dispatcher after the work that invalidated it, as a real UI framework does.

#include "platform/object.h"
#include "platform/ui/framework_element.h"

#include <memory>

namespace platform::ui {

class Window : public Object {
public:
    std::shared_ptr<FrameworkElement> Content() const { return content_; }
    void Content(std::shared_ptr<FrameworkElement> content);

    Size ClientSize() const { return size_; }
    // Set from outside: by the windowing system, a driver or a test.
    void SetClientSize(Size size);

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
