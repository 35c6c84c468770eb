#pragma once
// What a control of a package opens over the window: a box by its control (below it, else
// above, kept within the window) on an overlay that covers the whole window and takes every
// click while open. A click outside the box, Escape or Tab dismisses it; the other keys go
// to the flyout first (OnKey), whatever had focus. Its parts are elements of their own, so
// that clicks reach them and a person's tools find them by name.

#include "PackageLibrary.h"
#include "platform/ui/control.h"
#include "platform/ui/drawable.h"
#include "platform/ui/panel.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>

namespace package {

class Flyout : public platform::ui::Panel, public platform::ui::IDrawable, LibraryObject {
public:
    explicit Flyout(std::weak_ptr<platform::ui::UIElement> anchor) : anchor_(std::move(anchor)) {}
    ~Flyout() override;

    // Over `window` until hidden; `dismissed` runs for a click outside, Escape or Tab.
    void Show(std::shared_ptr<platform::ui::Window> const& window, std::function<void()> dismissed);
    void Hide();

    void Paint(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
               platform::imaging::PixelRect clip, double scale) const override;

protected:
    // The box's size, and its parts' places within it (at `box`, in window coordinates).
    virtual platform::ui::Size BoxSize() const = 0;
    virtual void ArrangeBox(platform::ui::Rect box) = 0;
    // Drawn in the box (in the frame's pixels, at `scale` a layout unit) under its parts.
    virtual void DrawBox(platform::imaging::PixelBuffer&, platform::imaging::PixelRect /*box*/,
                         platform::imaging::PixelRect /*clip*/, double /*scale*/) const {}
    // A key while it shows; true when taken.
    virtual bool OnKey(platform::ui::KeyRoutedEventArgs&) { return false; }
    // Called once when shown, with the flyout owned: its parts are made here.
    virtual void MakeParts() {}

    platform::ui::Rect Box(platform::ui::Size window) const;

    platform::ui::Size MeasureOverride(platform::ui::Size available) override;
    void ArrangeOverride(platform::ui::Size finalSize) override;

private:
    std::weak_ptr<platform::ui::UIElement> anchor_;
    std::weak_ptr<platform::ui::Window> window_;
    std::function<void()> dismissed_;
    platform::event_token keys_{};
    bool made_ = false;
};

// A part of a flyout that is clicked: a label in a box, its look by its state.
class FlyoutButton final : public platform::ui::Control,
                           public platform::ui::IDrawable,
                           LibraryObject {
public:
    FlyoutButton(std::string label, std::function<void()> clicked);

    std::string const& Label() const { return label_; }
    void Label(std::string label);
    bool Chosen = false;      // the value in force: filled with the accent
    bool Highlighted = false; // where the keys are
    bool Enabled = true;
    bool Dim = false; // of another month, say
    double FontSize = 14;

    void Paint(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
               platform::imaging::PixelRect clip, double scale) const override;

private:
    std::string label_;
    std::function<void()> clicked_;
};

} // namespace package
