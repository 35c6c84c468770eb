#pragma once
// The root of the element tree: parent link, children, the pointer events and the
// accessible name.

#include "platform/event.h"
#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/ui/routed_events.h"

#include <memory>
#include <vector>

namespace platform::ui {

class Window;

class UIElement : public Object {
public:
    template <class Args>
    using RoutedEvent = event<std::shared_ptr<IInspectable> const&, Args&>;

    std::shared_ptr<UIElement> Parent() const { return parent_.lock(); }
    // The elements directly below this one, in visual order.
    virtual std::vector<std::shared_ptr<UIElement>> VisualChildren() const { return {}; }

    RoutedEvent<TappedRoutedEventArgs> Tapped;
    RoutedEvent<DoubleTappedRoutedEventArgs> DoubleTapped;
    RoutedEvent<PointerRoutedEventArgs> PointerWheelChanged;
    // The primary button went down over the element (or over one inside it).
    RoutedEvent<PointerRoutedEventArgs> PointerPressed;
    // Raised only on the element that captured the pointer (Window::CapturePointer): its
    // moves, its release, and its loss to a native gesture (a drag that scrolls).
    RoutedEvent<PointerRoutedEventArgs> PointerMoved;
    RoutedEvent<PointerRoutedEventArgs> PointerReleased;
    RoutedEvent<PointerRoutedEventArgs> PointerCanceled;
    // The pointer moved over the element (or one inside it) with no button held.
    RoutedEvent<PointerRoutedEventArgs> PointerHovered;
    // A key went down that the focused control left unhandled, while it was this element
    // or one inside it (Window::KeyDown says which element hears it when nothing is
    // focused): raised there and then on its ancestors, until one marks it handled.
    RoutedEvent<KeyRoutedEventArgs> KeyDown;

    // AutomationProperties.Name
    const hstring& AutomationName() const { return automationName_; }
    void AutomationName(hstring name) { automationName_ = std::move(name); }
    // The name an assistive tool knows the element by: its AutomationName, or, for an
    // element that shows text and has none, the text it shows.
    virtual hstring AccessibleName() const { return automationName_; }

    // Whether its window draws it over everything else (Window::AddOverlay).
    bool IsOverlay() const { return overlay_; }

    // Where the element sits in window coordinates after the last layout.
    Point WindowOrigin() const;
    // Its size after the last layout.
    Size RenderSize() const { return renderSize_; }
    // Its top-left corner within its parent after the last layout.
    Point Offset() const { return offset_; }

    // The window whose tree holds this element, if any.
    std::shared_ptr<Window> OwnerWindow() const;
    // Schedules a layout pass of the window this element is in; outside a window,
    // elements are not laid out.
    void InvalidateLayout();

protected:
    // Makes this element the parent of `child` (a child has one parent at a time).
    void Adopt(UIElement& child);
    void Orphan(UIElement& child);

    // Moves an element already laid out, without a layout pass.
    static void ShiftBy(UIElement& element, double dx, double dy) {
        element.offset_.X += dx;
        element.offset_.Y += dy;
    }

    // Set by layout.
    Point offset_;
    Size renderSize_;

private:
    friend class Window;
    std::weak_ptr<UIElement> parent_;
    std::weak_ptr<Window> window_; // set on the root of a window's tree
    hstring automationName_;
    bool overlay_ = false;
};

} // namespace platform::ui
