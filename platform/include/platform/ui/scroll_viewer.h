#pragma once
// A viewport onto its content. Offsets, viewport, extent and scrollable sizes are in
// device-independent pixels; the scrollable size is extent − viewport, never below 0.

#include "platform/ui/control.h"

#include <optional>

namespace platform::ui {

class ScrollViewer : public Control {
public:
    using ViewChangedHandler =
        event<std::shared_ptr<IInspectable> const&, ScrollViewerViewChangedEventArgs const&>;

    std::shared_ptr<UIElement> Content() const { return content_; }
    void Content(std::shared_ptr<UIElement> value);

    double HorizontalOffset() const { return horizontalOffset_; }
    double VerticalOffset() const { return verticalOffset_; }
    double ViewportWidth() const { return viewport_.Width; }
    double ViewportHeight() const { return viewport_.Height; }
    double ExtentWidth() const { return extent_.Width; }
    double ExtentHeight() const { return extent_.Height; }
    double ScrollableWidth() const;
    double ScrollableHeight() const;

    // Scrolls to the given offsets (an empty one keeps its axis), clamped to the
    // scrollable range, and raises a final ViewChanged when the view moved.
    bool ChangeView(std::optional<double> horizontalOffset, std::optional<double> verticalOffset,
                    std::optional<float> zoomFactor, bool disableAnimation = false);

    // A scroll by the user (drag, keys, wheel): the offsets move there in a few steps
    // on the UI thread, each raising an intermediate ViewChanged, then a final one.
    void ScrollByUser(std::optional<double> horizontalOffset, std::optional<double> verticalOffset);
    // A drag by the user: each call moves the offsets there at once (clamped) and
    // raises an intermediate ViewChanged; EndDrag raises the final one.
    void DragTo(std::optional<double> horizontalOffset, std::optional<double> verticalOffset);
    void EndDrag();
    // Pixels one wheel notch (a delta of 120) scrolls.
    static constexpr double WheelNotchPixels = 48;
    // Whether the wheel, a drag and the keys scroll it; code can scroll it either way.
    bool ScrollEnabled() const { return scrollEnabled_; }
    void ScrollEnabled(bool value) { scrollEnabled_ = value; }

    ViewChangedHandler ViewChanged;

    std::vector<std::shared_ptr<UIElement>> VisualChildren() const override;

protected:
    // The content is measured without limits: the extent is its size; the viewport is
    // this element's own size.
    Size MeasureOverride(Size available) override;
    void ArrangeOverride(Size finalSize) override;

private:
    void RaiseViewChanged();
    void MoveTo(double horizontalOffset, double verticalOffset);
    void ScrollStep(double fromH, double fromV, double toH, double toV, int step);

    std::shared_ptr<UIElement> content_;
    double horizontalOffset_ = 0;
    double verticalOffset_ = 0;
    Size viewport_;
    Size extent_;
    bool scrollEnabled_ = true;
};

} // namespace platform::ui
