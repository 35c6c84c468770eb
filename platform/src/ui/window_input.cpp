#include "platform/ui/element_points.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/window.h"
#include "ui/bubble.h"

#include <cmath>
#include <utility>

namespace platform::ui {

using detail::Bubble;

namespace {

// The deepest element under `p`, a point of the element's parent's coordinates. What lies
// outside an element is not asked for its children: they take the pointer only within it.
std::shared_ptr<UIElement> Deepest(std::shared_ptr<UIElement> const& element, Point p) {
    const auto local = ParentToLocal(*element, p);
    if (!local || !Holds(*element, *local)) {
        return nullptr;
    }
    // Later children are drawn over earlier ones, so they are asked first.
    const auto children = element->VisualChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it) {
            if (auto hit = Deepest(*it, *local)) {
                return hit;
            }
        }
    }
    return element;
}

} // namespace

void Window::LayOutIfPending() {
    // Input that follows input (a click that opened a list, then a click on the list)
    // finds the tree as the next frame will show it.
    if (layoutPending_) {
        UpdateLayout();
    }
}

std::shared_ptr<UIElement> Window::HitTest(Point position) const {
    const auto overlays = Overlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        Point at = position;
        if (const auto parent = (*it)->Parent()) {
            const auto local = WindowToLocal(*parent, position);
            if (!local) {
                continue;
            }
            at = *local;
        }
        if (auto hit = Deepest(*it, at)) {
            return hit;
        }
    }
    return content_ ? Deepest(content_, position) : nullptr;
}

void Window::AddOverlay(std::shared_ptr<UIElement> const& element) {
    RemoveOverlay(*element);
    element->overlay_ = true;
    // One outside the tree belongs to the window as its content does.
    if (!element->Parent()) {
        element->window_ = get_weak<Window>();
    }
    overlays_.push_back(element);
    InvalidateLayout();
}

void Window::RemoveOverlay(UIElement const& element) {
    std::erase_if(overlays_, [&](std::weak_ptr<UIElement> const& overlay) {
        const auto kept = overlay.lock();
        return !kept || kept.get() == &element;
    });
    auto& removed = const_cast<UIElement&>(element);
    removed.overlay_ = false;
    if (!removed.Parent() && removed.window_.lock().get() == this) {
        removed.window_.reset();
    }
    InvalidateLayout();
}

std::vector<std::shared_ptr<UIElement>> Window::Overlays() const {
    std::vector<std::shared_ptr<UIElement>> overlays;
    for (auto const& overlay : overlays_) {
        if (auto kept = overlay.lock()) {
            overlays.push_back(std::move(kept));
        }
    }
    return overlays;
}

void Window::PointerTapped(Point position) {
    LayOutIfPending();
    const auto target = HitTest(position);
    KeepFocusWithin(target);
    TappedRoutedEventArgs args(position);
    Bubble(target, &UIElement::Tapped, args);
}

void Window::PointerDoubleTapped(Point position) {
    LayOutIfPending();
    const auto target = HitTest(position);
    KeepFocusWithin(target);
    DoubleTappedRoutedEventArgs args(position);
    Bubble(target, &UIElement::DoubleTapped, args);
}

void Window::KeepFocusWithin(std::shared_ptr<UIElement> const& target) {
    const auto focused = FocusedElement();
    if (!focused) {
        return;
    }
    for (auto element = target; element; element = element->Parent()) {
        if (element == focused) {
            return;
        }
    }
    ClearFocus();
}

std::shared_ptr<ScrollViewer> Window::ScrollViewerAt(Point position) const {
    for (auto element = HitTest(position); element; element = element->Parent()) {
        if (auto viewer = std::dynamic_pointer_cast<ScrollViewer>(element);
            viewer && viewer->ScrollEnabled()) {
            return viewer;
        }
    }
    return nullptr;
}

namespace {
// How far a press may wander and still be a click, in pixels.
constexpr double clickSlack = 4;
} // namespace

void Window::PointerPressed(Point position) {
    LayOutIfPending();
    pointer_ = position;
    capture_.reset();
    Drag drag;
    drag.start = position;
    if (auto viewer = ScrollViewerAt(position)) {
        drag.viewer = viewer;
        drag.startH = viewer->HorizontalOffset();
        drag.startV = viewer->VerticalOffset();
    }
    drag_ = drag;
    PointerRoutedEventArgs args(position, 0, VirtualKeyModifiers::None);
    Bubble(HitTest(position), &UIElement::PointerPressed, args);
}

void Window::CapturePointer(std::shared_ptr<UIElement> element,
                            std::function<bool()> keepFromNativeGestures) {
    capture_ = Capture{element, std::move(keepFromNativeGestures)};
}

void Window::RaiseOnCapture(UIElement::RoutedEvent<PointerRoutedEventArgs> UIElement::*event,
                            Point position) {
    auto element = capture_ ? capture_->element.lock() : nullptr;
    if (element) {
        PointerRoutedEventArgs args(position, 0, VirtualKeyModifiers::None);
        ((*element).*event)(element, args);
    }
}

void Window::PointerMoved(Point position) {
    LayOutIfPending();
    pointer_ = position;
    if (!drag_) {
        // An element that wants another shape under the pointer sets it as it hears the move.
        cursor_ = CoreCursorType::Arrow;
        PointerRoutedEventArgs args(position, 0, VirtualKeyModifiers::None);
        Bubble(HitTest(position), &UIElement::PointerHovered, args);
        return;
    }
    RaiseOnCapture(&UIElement::PointerMoved, position);
    const double dx = position.X - drag_->start.X;
    const double dy = position.Y - drag_->start.Y;
    if (!drag_->moving && std::hypot(dx, dy) <= clickSlack) {
        return;
    }
    if (!drag_->moving && !drag_->viewer.expired() && capture_) {
        // The pointer's holder decides whether the scroll viewer may have it.
        if (capture_->keep && capture_->keep()) {
            drag_->viewer.reset();
        } else {
            RaiseOnCapture(&UIElement::PointerCanceled, position);
            capture_.reset();
        }
    }
    drag_->moving = true;
    // The content follows the pointer, so the offsets move against it.
    if (auto viewer = drag_->viewer.lock()) {
        viewer->DragTo(drag_->startH - dx, drag_->startV - dy);
    }
}

bool Window::PointerReleased(Point position) {
    LayOutIfPending();
    PointerMoved(position);
    RaiseOnCapture(&UIElement::PointerReleased, position);
    capture_.reset();
    const auto drag = std::exchange(drag_, std::nullopt);
    if (!drag || !drag->moving) {
        return true;
    }
    if (auto viewer = drag->viewer.lock()) {
        viewer->EndDrag();
    }
    return false;
}

void Window::PointerWheelChanged(Point position, int32_t wheelDelta,
                                 VirtualKeyModifiers modifiers) {
    LayOutIfPending();
    PointerRoutedEventArgs args(position, wheelDelta, modifiers);
    const auto hit = HitTest(position);
    Bubble(hit, &UIElement::PointerWheelChanged, args);
    if (args.Handled) {
        return;
    }
    // Turning the wheel away from the user moves toward the start. The nearest scroll
    // viewer that can scroll up and down takes it; without one, the nearest that scrolls
    // sideways takes it sideways (a strip that only scrolls sideways, a carousel).
    const double distance = -wheelDelta / 120.0 * ScrollViewer::WheelNotchPixels;
    std::shared_ptr<ScrollViewer> sideways;
    for (auto element = hit; element; element = element->Parent()) {
        auto viewer = std::dynamic_pointer_cast<ScrollViewer>(element);
        if (!viewer || !viewer->ScrollEnabled()) {
            continue;
        }
        if (viewer->ScrollableHeight() > 0) {
            viewer->ScrollByUser(std::nullopt, viewer->VerticalOffset() + distance);
            return;
        }
        if (!sideways && viewer->ScrollableWidth() > 0) {
            sideways = viewer;
        }
    }
    if (sideways) {
        sideways->ScrollByUser(sideways->HorizontalOffset() + distance, std::nullopt);
    }
}

} // namespace platform::ui
