#pragma once
// React Native's ScrollView ("RCTScrollView"): a viewport onto its one child, the content
// view ("RCTScrollContentView"), which the flexbox pass lays out at its full size. The
// wheel, a drag and the keys scroll it where its content is larger than it, unless
// scrolling is off. Every move of its offsets reaches the script as "topScroll" (at most
// one each scrollEventThrottle milliseconds, and always the last of a move), a move by
// the user starts with "topScrollBeginDrag" and ends with "topScrollEndDrag", and every
// move, the script's too, ends with "topMomentumScrollEnd", as React Native's lists expect. While
// its content is larger than it, it draws a thin scroll indicator over its content. Its style's
// background and border are drawn under the content, as a View's.

#include "platform/react/core/box_look.h"
#include "platform/react/core/view_children.h"
#include "platform/react/react_context.h"
#include "platform/ui/drawable.h"
#include "platform/ui/scroll_viewer.h"

#include <chrono>
#include <optional>

namespace platform::react::core {

class ReactScrollView final : public ui::ScrollViewer, public IViewChildren, public ui::IDrawable {
public:
    explicit ReactScrollView(react::ReactContext context);

    BoxLook Box;
    bool Horizontal = false;
    bool ShowsVerticalScrollIndicator = true;
    bool ShowsHorizontalScrollIndicator = true;
    double ScrollEventThrottleMs = 0;

    void SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) override;

    // Where the view starts, once its content is laid out.
    void SetInitialOffset(ui::Point offset);
    // The script's scrolls: at once, or in steps as a user's.
    void ScrollTo(double x, double y, bool animated);
    void ScrollToEnd(bool animated);

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;
    void PaintOver(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
                   double scale) const override;

protected:
    void ArrangeOverride(ui::Size finalSize) override;

private:
    void ViewMoved(bool intermediate);
    void Send(hstring const& eventName);

    react::ReactContext context_;
    std::optional<ui::Point> initialOffset_;
    bool moving_ = false;
    // The move under way is an animated scroll the script asked for.
    bool scripted_ = false;
    std::chrono::steady_clock::time_point lastScrollEvent_{};
};

} // namespace platform::react::core
