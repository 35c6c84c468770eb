#pragma once
// The top of an element tree: gives it its size and runs its layout. Layout runs on
// the dispatcher after the work that invalidated it, as a real UI framework does.

#include "platform/event.h"
#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/ui/framework_element.h"
#include "platform/ui/routed_events.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class Control;
class ScrollViewer;

class Window : public Object {
public:
    template <class Args>
    using WindowEvent = event<std::shared_ptr<IInspectable> const&, Args&>;

    // The window of the calling UI thread, or null. Tools and tests that host elements
    // in windows of their own leave it unset.
    static std::shared_ptr<Window> Current();
    static void SetCurrent(std::shared_ptr<Window> window);

    std::shared_ptr<FrameworkElement> Content() const { return content_; }
    void Content(std::shared_ptr<FrameworkElement> content);

    // In layout units (device-independent pixels); on the screen the window takes
    // ClientSize() × RasterizationScale() device pixels.
    Size ClientSize() const { return size_; }
    // Set from outside: by the windowing system, a driver or a test.
    void SetClientSize(Size size);

    // The device pixels a layout unit takes: 1 on a screen of 96 dpi, 2 on one of 192.
    // Layout stays in layout units; frames are drawn at this scale.
    double RasterizationScale() const { return scale_; }
    // Set from outside, as the client size is. A change lays the tree out again, which
    // draws it anew. Fails with E_INVALIDARG outside [kMinScale, kMaxScale].
    void SetRasterizationScale(double scale);
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 8;

    // The text of the window's title bar; the windowing system follows it.
    hstring const& Title() const { return title_; }
    void Title(hstring title) { title_ = std::move(title); }

    // The pointer's shape over the window; the windowing system follows it.
    CoreCursorType PointerCursor() const { return cursor_; }
    void PointerCursor(CoreCursorType cursor) { cursor_ = cursor; }

    // Whether the window covers the whole screen, without a frame; the windowing system
    // follows it, and the client size it gives the window then reaches layout as any
    // resize does. A window no display shows only keeps the state.
    bool FullScreen() const { return fullScreen_; }
    void FullScreen(bool on) { fullScreen_ = on; }

    // A file was dropped on the window (by the desktop's drag and drop): FileDropped's
    // handlers hear its path, one event a file. Called by the windowing system, a driver
    // or a test.
    void DropFile(hstring path);
    WindowEvent<FileDroppedEventArgs> FileDropped;

    // Pointer input in window coordinates, routed to the deepest element under the
    // point and then to its ancestors until a handler marks the event handled. A
    // wheel turn that nobody handled scrolls the nearest scroll viewer under it.
    void PointerTapped(Point position);
    void PointerDoubleTapped(Point position);
    void PointerWheelChanged(Point position, int32_t wheelDelta, VirtualKeyModifiers modifiers);
    // The primary button: pressed, moved (with or without the button), released. A
    // press raises PointerPressed on the deepest element under it and its ancestors. A
    // press that moves further than a click's slack drags the scroll viewer under it
    // with the pointer. Released returns whether it was a click (no drag), which the
    // windowing system then reports as a tap or a double tap.
    void PointerPressed(Point position);
    // Without the button held, a move sets the pointer's shape back to the arrow, then
    // raises PointerHovered on the element under the pointer and its ancestors.
    void PointerMoved(Point position);
    bool PointerReleased(Point position);
    // From a press until its release, `element` hears the pointer's moves and release
    // (PointerMoved, PointerReleased). A drag that would scroll takes the pointer from it
    // (PointerCanceled), unless `keepFromNativeGestures` says it keeps it: then nothing
    // scrolls.
    void CapturePointer(std::shared_ptr<UIElement> element,
                        std::function<bool()> keepFromNativeGestures = {});

    // The control of this window's tree that took focus last, while it stays in the tree.
    // A tap or double tap outside it takes focus away from it.
    std::shared_ptr<Control> FocusedElement() const;
    void ClearFocus();
    // Focuses `control` once a layout pass finds it in this window's tree: a control
    // made to take focus as it appears (a text field's autofocus) is often asked before
    // it joins the tree. The latest such request replaces any earlier one.
    void FocusOnceShown(std::shared_ptr<Control> const& control);

    // A key went down: PreviewKeyDown's handlers see it first, then the focused control
    // (a text box takes the keys that edit), then the KeyDown event of the focused element
    // and its ancestors (with nothing focused, of the element under the pointer, else at
    // the window's centre). Unhandled, the arrows, Page Up/Down, Space (Shift+Space up) and
    // Home/End scroll the focused scroll viewer (the one holding the focused control), else the one
    // under the pointer, else the one at the window's centre; and Control with + or − is a wheel
    // turn with Control at the window's centre.
    void KeyDown(VirtualKey key, VirtualKeyModifiers modifiers);
    // Typed text: CharacterReceived's handlers, then the focused control.
    void TextInput(std::string text);
    WindowEvent<KeyRoutedEventArgs> PreviewKeyDown;
    WindowEvent<TextInputEventArgs> CharacterReceived;

    // The deepest element whose laid-out rectangle holds the point, or null; overlays are
    // asked first, the last added first.
    std::shared_ptr<UIElement> HitTest(Point position) const;

    // Elements drawn over everything else, in the order they were added, and asked first
    // for the pointer: a modal layer, an open list. Each keeps its place in the tree,
    // whose layout places it, but is drawn after the whole content, clipped to the window
    // only; one outside the tree (a dialog of the window's own) is laid out over the whole
    // window. Adding one again moves it to the top.
    void AddOverlay(std::shared_ptr<UIElement> const& element);
    void RemoveOverlay(UIElement const& element);
    std::vector<std::shared_ptr<UIElement>> Overlays() const;

    // Schedules one layout pass on the UI thread, unless one is pending already.
    void InvalidateLayout();
    // Measures and arranges the tree now, then raises the SizeChanged events.
    void UpdateLayout();
    // Whether a layout pass is scheduled: the tree's positions are not yet up to date.
    bool LayoutPending() const { return layoutPending_; }

    // Runs `note` once the next frame of the window has reached the screen; a window no
    // display shows (a headless one) never runs it.
    void AfterNextPresent(std::function<void()> note);
    // Called by the display once a frame of the window is on the screen.
    void FramePresented();
    // Whether a display has shown a frame of the window; a headless window never is.
    bool Presented() const { return presented_; }

private:
    friend class Control;
    // Called by a control that took focus: the one that had it loses it.
    void FocusMoved(std::shared_ptr<Control> const& control);
    std::shared_ptr<ScrollViewer> KeyTarget() const;
    // Runs the layout pass that is pending, if one is, before pointer input is routed.
    void LayOutIfPending();
    // A tap at `target`: the focused control keeps focus only if it holds the target.
    void KeepFocusWithin(std::shared_ptr<UIElement> const& target);
    // The nearest scroll viewer at the point or above the element there.
    std::shared_ptr<ScrollViewer> ScrollViewerAt(Point position) const;

    std::shared_ptr<FrameworkElement> content_;
    Size size_;
    double scale_ = 1;
    bool layoutPending_ = false;
    hstring title_;
    std::vector<std::function<void()>> afterPresent_;
    bool presented_ = false;
    CoreCursorType cursor_ = CoreCursorType::Arrow;
    bool fullScreen_ = false;

    struct Drag {
        std::weak_ptr<ScrollViewer> viewer;
        Point start;
        double startH = 0;
        double startV = 0;
        bool moving = false;
    };
    std::optional<Drag> drag_;
    std::optional<Point> pointer_;
    struct Capture {
        std::weak_ptr<UIElement> element;
        std::function<bool()> keep;
    };
    std::optional<Capture> capture_;
    // Raises one of the capture's events on the element that holds it.
    void RaiseOnCapture(UIElement::RoutedEvent<PointerRoutedEventArgs> UIElement::*event,
                        Point position);
    std::weak_ptr<Control> focused_;
    std::weak_ptr<Control> focusOnceShown_;
    std::vector<std::weak_ptr<UIElement>> overlays_;
};

} // namespace platform::ui
