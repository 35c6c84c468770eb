/*
 * Shows a box over a window and routes taps and keys to it until it is hidden. Show adds the
 * flyout as an overlay and listens for the window's keys; Hide undoes both. Box works out the
 * rectangle from the anchor, and arranging, painting and the outside-click test all use it, so
 * they agree. A dismissal only runs the callback given to Show: the owner is the one to call Hide.
 * FlyoutButton is a ready-made part that marks its taps as handled, which keeps them from counting
 * as clicks outside.
 */
#include "Flyout.h"

#include "Drawing.h"

#include <algorithm>

using namespace platform;

namespace package {

// The key handler on the window holds a bare `this`, so it has to go before the flyout does.
Flyout::~Flyout() {
    Hide();
}

void Flyout::Show(std::shared_ptr<ui::Window> const& window, std::function<void()> dismissed) {
    if (!window) {
        return;
    }
    // Only the first Show makes the parts and the tap handler; a later one would otherwise add
    // them again. It cannot happen in the constructor, where a derived class's MakeParts is not
    // yet reachable.
    if (!made_) {
        made_ = true;
        MakeParts();
        // A click no part took lies outside the box, or on its ground: outside dismisses.
        Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
            if (args.Handled) {
                return;
            }
            args.Handled = true;
            const auto box = Box(RenderSize());
            const auto at = args.GetPosition(this);
            // The left and top edges belong to the box, the right and bottom ones do not: with X
            // 10 and Width 100, 109 is inside and 110 is outside.
            const bool inside = at.X >= box.X && at.Y >= box.Y && at.X < box.X + box.Width &&
                                at.Y < box.Y + box.Height;
            if (!inside && dismissed_) {
                dismissed_();
            }
        });
    }
    // The handlers read this member when they run, so a flyout shown again uses the newest
    // callback.
    dismissed_ = std::move(dismissed);
    window_ = window;
    window->AddOverlay(get_strong<ui::UIElement>());
    keys_ = window->PreviewKeyDown.add([this](std::shared_ptr<IInspectable> const&,
                                              ui::KeyRoutedEventArgs& args) {
        if (args.Handled) {
            return;
        }
        // Set before OnKey is asked, so a key the flyout has no use for is still kept from the
        // control beneath.
        args.Handled = true;
        if (OnKey(args)) {
            return;
        }
        if ((args.Key == ui::VirtualKey::Escape || args.Key == ui::VirtualKey::Tab) && dismissed_) {
            dismissed_();
        }
    });
}

void Flyout::Hide() {
    if (const auto window = window_.lock()) {
        window->PreviewKeyDown.remove(keys_);
        window->RemoveOverlay(*this);
    }
    // Makes a second Hide, such as the destructor's, do nothing.
    window_.reset();
}

ui::Rect Flyout::Box(ui::Size window) const {
    const auto anchor = anchor_.lock();
    const ui::Size size = BoxSize();
    // With the anchor gone, the box is centred in the window.
    if (!anchor) {
        return {(window.Width - size.Width) / 2, (window.Height - size.Height) / 2, size.Width,
                size.Height};
    }
    const auto at = anchor->WindowOrigin();
    const auto below = anchor->RenderSize();
    double top = at.Y + below.Height + 2;
    // Moves above only if the box fits there. With a window height of 600, an anchor at 500 that
    // is 30 high and a box of 200, below would be 532 to 732, so top becomes 500 - 200 - 2 = 298.
    if (top + size.Height > window.Height && at.Y - size.Height - 2 >= 0) {
        top = at.Y - size.Height - 2;
    }
    // The inner max keeps the range valid when the box is taller than the window; it then starts
    // at 0.
    top = std::clamp(top, 0.0, std::max(0.0, window.Height - size.Height));
    const double left = std::clamp(at.X, 0.0, std::max(0.0, window.Width - size.Width));
    return {left, top, size.Width, size.Height};
}

ui::Size Flyout::MeasureOverride(ui::Size available) {
    for (auto const& child : Children()) {
        if (auto element = std::dynamic_pointer_cast<ui::FrameworkElement>(child)) {
            element->Measure(available);
        }
    }
    // Claims all the space on offer, not the box's size, so that the overlay covers the window and
    // receives clicks outside the box.
    return available;
}

void Flyout::ArrangeOverride(ui::Size finalSize) {
    ArrangeBox(Box(finalSize));
}

void Flyout::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
                   double scale) const {
    // Bounds are in pixels and Box works in layout units, so the size is divided by the scale and
    // the result multiplied back: at 1.5, an X of 20 lies 30 pixels in.
    const auto box = Box({bounds.Width / scale, bounds.Height / scale});
    const imaging::PixelRect rect{bounds.X + int32_t(box.X * scale),
                                  bounds.Y + int32_t(box.Y * scale), int32_t(box.Width * scale),
                                  int32_t(box.Height * scale)};
    package::DrawBox(frame, rect, clip, scale, {255, 255, 255, 255}, {255, 0x9a, 0x9a, 0x9a}, 1, 6);
    // The virtual hook of the derived class. It hides the free function of the same name, which is
    // why the call above is qualified.
    DrawBox(frame, rect, clip, scale);
}

FlyoutButton::FlyoutButton(std::string label, std::function<void()> clicked)
    : clicked_(std::move(clicked)) {
    Label(std::move(label));
    Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
        // Set for a disabled button too, so clicking one does nothing and does not dismiss the
        // flyout.
        args.Handled = true;
        if (Enabled && clicked_) {
            clicked_();
        }
    });
}

void FlyoutButton::Label(std::string label) {
    label_ = std::move(label);
    // Keeps the name that accessibility tools read equal to the text shown.
    AutomationName(to_hstring(label_));
    InvalidateLayout();
}

void FlyoutButton::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                         imaging::PixelRect clip, double scale) const {
    constexpr ui::Color kAccent{255, 0x00, 0x78, 0xd4};
    if (Chosen) {
        package::DrawBox(frame, bounds, clip, scale, kAccent, kAccent, 0, 4);
    } else if (Highlighted) {
        package::DrawBox(frame, bounds, clip, scale, {255, 0xe5, 0xf1, 0xfb}, kAccent, 1, 4);
    }
    // The first state that applies wins: chosen, then disabled, then dim.
    const ui::Color text = Chosen     ? ui::Color{255, 255, 255, 255}
                           : !Enabled ? ui::Color{255, 0xc0, 0xc0, 0xc0}
                           : Dim      ? ui::Color{255, 0x8a, 0x8a, 0x8a}
                                      : ui::Color{255, 0x1a, 0x1a, 0x1a};
    package::DrawLabel(frame, bounds, clip, scale, label_, text, FontSize, package::Place::Centre);
}

} // namespace package
