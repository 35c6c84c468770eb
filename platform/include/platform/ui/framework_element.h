#pragma once
// Elements with size, margin, alignment and a name.

#include "platform/ui/ui_element.h"

#include <cmath>
#include <limits>

namespace platform::ui {

class FrameworkElement : public UIElement {
public:
    using SizeChangedHandler =
        event<std::shared_ptr<IInspectable> const&, SizeChangedEventArgs const&>;

    // NaN means "size to content".
    double Width() const { return width_; }
    void Width(double value) { width_ = value; }
    double Height() const { return height_; }
    void Height(double value) { height_ = value; }

    Thickness Margin() const { return margin_; }
    void Margin(Thickness value) { margin_ = value; }

    ui::HorizontalAlignment HorizontalAlignment() const { return horizontalAlignment_; }
    void HorizontalAlignment(ui::HorizontalAlignment value) { horizontalAlignment_ = value; }

    const hstring& Name() const { return name_; }
    void Name(hstring value) { name_ = std::move(value); }

    double ActualWidth() const { return actual_.Width; }
    double ActualHeight() const { return actual_.Height; }

    // Finds a named element in the tree this element belongs to.
    std::shared_ptr<FrameworkElement> FindName(hstring const& name);

    SizeChangedHandler SizeChanged;

protected:
    Size actual_;

private:
    double width_ = std::numeric_limits<double>::quiet_NaN();
    double height_ = std::numeric_limits<double>::quiet_NaN();
    Thickness margin_;
    ui::HorizontalAlignment horizontalAlignment_ = ui::HorizontalAlignment::Stretch;
    hstring name_;
};

} // namespace platform::ui
