#pragma once
// Arguments of the element events the viewer listens to.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/virtual_key.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {

class UIElement;

// Key modifiers as flags; Control is bit value 1.
enum class VirtualKeyModifiers : uint32_t {
    None = 0,
    Control = 1,
    Menu = 2,
    Shift = 4,
    Windows = 8
};

// The pointer's shapes, as the windowing system draws them.
enum class CoreCursorType { Arrow, Hand, IBeam };

struct RoutedEventArgs {
    bool Handled = false;
};

// A pointer position in window coordinates, asked for relative to an element.
class PointerPositionArgs : public RoutedEventArgs {
public:
    explicit PointerPositionArgs(Point windowPosition) : windowPosition_(windowPosition) {}
    // The position relative to `relativeTo`'s top-left corner; window coordinates for null.
    Point GetPosition(UIElement const* relativeTo) const;

private:
    Point windowPosition_;
};

struct TappedRoutedEventArgs : PointerPositionArgs {
    using PointerPositionArgs::PointerPositionArgs;
};

struct DoubleTappedRoutedEventArgs : PointerPositionArgs {
    using PointerPositionArgs::PointerPositionArgs;
};

struct PointerPointProperties {
    int32_t MouseWheelDelta = 0;
};

struct PointerPoint {
    Point Position;
    PointerPointProperties Properties;
};

class PointerRoutedEventArgs : public PointerPositionArgs {
public:
    PointerRoutedEventArgs(Point windowPosition, int32_t wheelDelta, VirtualKeyModifiers modifiers)
        : PointerPositionArgs(windowPosition), wheelDelta_(wheelDelta), modifiers_(modifiers) {}
    VirtualKeyModifiers KeyModifiers() const { return modifiers_; }
    PointerPoint GetCurrentPoint(UIElement const* relativeTo) const {
        return {GetPosition(relativeTo), {wheelDelta_}};
    }

private:
    int32_t wheelDelta_;
    VirtualKeyModifiers modifiers_;
};

struct KeyRoutedEventArgs : RoutedEventArgs {
    KeyRoutedEventArgs(VirtualKey key, VirtualKeyModifiers modifiers)
        : Key(key), Modifiers(modifiers) {}
    VirtualKey Key;
    VirtualKeyModifiers Modifiers;
    // The element the key went to first, as it bubbles up from there.
    std::shared_ptr<UIElement> OriginalSource;
};

// Text typed through the keyboard's input method, in UTF-8.
struct TextInputEventArgs : RoutedEventArgs {
    explicit TextInputEventArgs(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

// A file dropped on the window, by its path (a local one, as the file system names it).
struct FileDroppedEventArgs {
    explicit FileDroppedEventArgs(hstring path) : Path(std::move(path)) {}
    hstring Path;
};

struct SizeChangedEventArgs {
    Size PreviousSize;
    Size NewSize;
};

struct ScrollViewerViewChangedEventArgs {
    bool IsIntermediate = false;
};

} // namespace platform::ui
