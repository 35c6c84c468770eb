#pragma once
// Elements with size, margin, alignment and a name.

#include "platform/ui/ui_element.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace platform::ui {

class FrameworkElement : public UIElement {
public:
    using SizeChangedHandler =
        event<std::shared_ptr<IInspectable> const&, SizeChangedEventArgs const&>;

    // NaN means "size to content".
    double Width() const { return width_; }
    void Width(double value) { SetLayoutProperty(width_, value); }
    double Height() const { return height_; }
    void Height(double value) { SetLayoutProperty(height_, value); }

    Thickness Margin() const { return margin_; }
    void Margin(Thickness value) { SetLayoutProperty(margin_, value); }

    ui::HorizontalAlignment HorizontalAlignment() const { return horizontalAlignment_; }
    void HorizontalAlignment(ui::HorizontalAlignment value) {
        SetLayoutProperty(horizontalAlignment_, value);
    }

    // The frame a flexbox container has given the element within its parent, if any;
    // such a container measures and places its children by it.
    std::optional<Rect> const& FlexFrame() const;
    void FlexFrame(std::optional<Rect> frame);

    const hstring& Name() const;
    void Name(hstring value);

    // How the element and everything in it is drawn, as a whole: moved, scaled or turned by
    // a transform (about the element's top-left corner, in its parent's coordinates), made
    // see-through by an opacity, and cut to its own bounds. Drawing only: layout and hit
    // testing within the tree are not affected, except that what is cut away takes no
    // pointer.
    Matrix const& RenderTransform() const;
    void RenderTransform(Matrix transform);
    double Opacity() const { return uncommon_ ? uncommon_->opacity : 1.0; }
    void Opacity(double value);
    bool ClipsToBounds() const { return uncommon_ && uncommon_->clipsToBounds; }
    void ClipsToBounds(bool value);

    double ActualWidth() const { return renderSize_.Width; }
    double ActualHeight() const { return renderSize_.Height; }

    // Layout: measure finds the size the element wants within `available` (margins
    // included); arrange places it within `slot` of its parent.
    void Measure(Size available);
    void Arrange(Rect slot);
    Size DesiredSize() const { return desired_; }

    // Finds a named element in the tree this element belongs to.
    std::shared_ptr<FrameworkElement> FindName(hstring const& name);

    SizeChangedHandler SizeChanged;

protected:
    // The size the content wants within `available` (margins and explicit size applied).
    virtual Size MeasureOverride(Size available);
    // Lays the content out within `finalSize`.
    virtual void ArrangeOverride(Size finalSize);

    template <class T>
    void SetLayoutProperty(T& field, T const& value) {
        if (!(field == value)) {
            field = value;
            InvalidateLayout();
        }
    }

private:
    Size desired_;
    double width_ = std::numeric_limits<double>::quiet_NaN();
    double height_ = std::numeric_limits<double>::quiet_NaN();
    Thickness margin_;
    ui::HorizontalAlignment horizontalAlignment_ = ui::HorizontalAlignment::Stretch;
    // What few elements set, kept apart so that the many that do not (a long
    // document's page images) do not carry it.
    struct Uncommon {
        hstring name;
        std::optional<Rect> flexFrame;
        Matrix renderTransform;
        double opacity = 1;
        bool clipsToBounds = false;
    };
    Uncommon& MakeUncommon();
    std::unique_ptr<Uncommon> uncommon_;
};

} // namespace platform::ui
