/*
 * Routes keys and typed text through a window and tracks which control has the focus. A key passes
 * the window's preview handlers, the focused control and then the tree, starting from its source
 * element; if it is still unhandled, it becomes a zoom or a scroll. Focus is held weakly and
 * counts only while the control belongs to this window.
 */
#include "platform/ui/control.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/window.h"
#include "ui/bubble.h"

namespace platform::ui {

namespace {

// What one key does to a scroll viewer's vertical offset, or nothing. Space pages down and
// Shift+Space up, as in browsers and readers.
std::optional<double> ScrolledOffset(VirtualKey key, VirtualKeyModifiers modifiers,
                                     ScrollViewer const& viewer) {
    const double at = viewer.VerticalOffset();
    // A page keeps a little of the previous view in sight, as readers expect.
    const double page = viewer.ViewportHeight() * 0.9;
    // With a viewport 600 high a page is 540, so from offset 100 Space asks for 640 and
    // Shift+Space for -440: results are not clamped here.
    switch (key) {
    case VirtualKey::Up:
        return at - ScrollViewer::WheelNotchPixels;
    case VirtualKey::Down:
        return at + ScrollViewer::WheelNotchPixels;
    case VirtualKey::PageUp:
        return at - page;
    case VirtualKey::PageDown:
        return at + page;
    case VirtualKey::Space:
        return uint32_t(modifiers) & uint32_t(VirtualKeyModifiers::Shift) ? at - page : at + page;
    case VirtualKey::Home:
        return 0.0;
    case VirtualKey::End:
        return viewer.ScrollableHeight();
    default:
        return std::nullopt;
    }
}

std::optional<double> ScrolledSideways(VirtualKey key, ScrollViewer const& viewer) {
    const double at = viewer.HorizontalOffset();
    switch (key) {
    case VirtualKey::Left:
        return at - ScrollViewer::WheelNotchPixels;
    case VirtualKey::Right:
        return at + ScrollViewer::WheelNotchPixels;
    default:
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<Control> Window::FocusedElement() const {
    auto focused = focused_.lock();
    // The stored control may have left this window since it took the focus; it then counts as
    // none.
    if (!focused || focused->OwnerWindow().get() != this) {
        return nullptr;
    }
    return focused;
}

void Window::FocusMoved(std::shared_ptr<Control> const& control) {
    auto previous = focused_.lock();
    // Stored before the previous control is told, so that its OnFocusChanged already finds the new
    // focus. Passing the same control again notifies nobody, and null just takes the focus away.
    focused_ = control;
    if (previous && previous != control && previous->focusState_ != FocusState::Unfocused) {
        previous->focusState_ = FocusState::Unfocused;
        previous->OnFocusChanged();
    }
}

void Window::ClearFocus() {
    FocusMoved(nullptr);
}

// Looks for an enabled scroll viewer from the focused control upwards, then under the last known
// pointer position, then at the middle of the window.
std::shared_ptr<ScrollViewer> Window::KeyTarget() const {
    for (std::shared_ptr<UIElement> element = FocusedElement(); element;
         element = element->Parent()) {
        if (auto viewer = std::dynamic_pointer_cast<ScrollViewer>(element);
            viewer && viewer->ScrollEnabled()) {
            return viewer;
        }
    }
    const Point centre{size_.Width / 2, size_.Height / 2};
    if (pointer_) {
        if (auto viewer = ScrollViewerAt(*pointer_)) {
            return viewer;
        }
    }
    return ScrollViewerAt(centre);
}

void Window::KeyDown(VirtualKey key, VirtualKeyModifiers modifiers) {
    KeyRoutedEventArgs args(key, modifiers);
    PreviewKeyDown(get_strong<Window>(), args);
    // Read after the preview handlers have run, so a focus they moved decides who gets the key.
    const auto focused = FocusedElement();
    if (focused && !args.Handled) {
        focused->OnKeyDown(args);
    }
    const Point centre{size_.Width / 2, size_.Height / 2};
    // Without a focused control the key starts at the element under the pointer, or at the
    // window's middle if no pointer position is known: (500, 400) in a 1000 by 800 window.
    args.OriginalSource = focused ? focused : HitTest(pointer_.value_or(centre));
    detail::Bubble(args.OriginalSource, &UIElement::KeyDown, args);
    if (args.Handled) {
        return;
    }
    // "+" and "-" zoom, alone as in most readers or with Control (typing "+" may take Shift
    // as well); with Alt they are someone else's chord.
    const bool alt = uint32_t(modifiers) & uint32_t(VirtualKeyModifiers::Menu);
    if (!alt && (key == VirtualKey::Add || key == VirtualKey::Subtract)) {
        // Sent as one wheel notch with Control at the window's middle, so keys and wheel share one
        // zoom path, whatever modifiers are really held.
        PointerWheelChanged(centre, key == VirtualKey::Add ? 120 : -120,
                            VirtualKeyModifiers::Control);
        return;
    }
    const auto viewer = KeyTarget();
    if (!viewer) {
        return;
    }
    const auto vertical = ScrolledOffset(key, modifiers, *viewer);
    const auto horizontal = ScrolledSideways(key, *viewer);
    // At most one of the two has a value, since no key is in both functions; other keys scroll
    // nothing.
    if (vertical || horizontal) {
        viewer->ScrollByUser(horizontal, vertical);
    }
}

void Window::TextInput(std::string text) {
    TextInputEventArgs args(std::move(text));
    CharacterReceived(get_strong<Window>(), args);
    // As with keys, the window's handlers come first: they can keep the text from the control by
    // marking it handled, or redirect it by moving the focus.
    if (auto focused = FocusedElement(); focused && !args.Handled) {
        focused->OnCharacterReceived(args);
    }
}

} // namespace platform::ui
