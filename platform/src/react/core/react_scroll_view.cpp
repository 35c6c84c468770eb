/*
 * Reports a scroll viewer's movements to script as React events and draws its scroll indicators.
 * View changes arrive in ViewMoved, where moving_ marks a movement under way and scripted_ one
 * that script began, so that only the others send drag events. ScrollTo sets scripted_ before the
 * movement starts. Each event carries the offsets and sizes as they are when it is sent.
 */
#include "platform/react/core/react_scroll_view.h"

#include "platform/imaging/blend.h"
#include "platform/react/js_value.h"

#include <algorithm>
#include <cmath>

namespace platform::react::core {

namespace {

// The indicator: a bar this thick, this far from the edge, never shorter than this.
constexpr int32_t kIndicatorThickness = 4;
constexpr int32_t kIndicatorInset = 2;
constexpr double kIndicatorShortest = 24;
constexpr uint8_t kIndicatorAlpha = 110;

// Does no bounds check of its own: the area must already be cut to the frame. An empty one changes
// nothing.
void DarkenBy(imaging::PixelBuffer& frame, imaging::PixelRect area, uint8_t alpha) {
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        uint8_t* pixel = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(area.X) * 4;
        for (int32_t x = 0; x < area.Width; ++x, pixel += 4) {
            imaging::BlendOver(pixel, 0, 0, 0, alpha, 1);
        }
    }
}

} // namespace

ReactScrollView::ReactScrollView(react::ReactContext context) : context_(std::move(context)) {
    ViewChanged.add([this](std::shared_ptr<IInspectable> const&,
                           ui::ScrollViewerViewChangedEventArgs const& args) {
        ViewMoved(args.IsIntermediate);
    });
}

void ReactScrollView::SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) {
    std::shared_ptr<ui::UIElement> content;
    // Only the first child becomes the content; an empty list clears it.
    if (!children.empty()) {
        content = try_as<ui::UIElement>(children.front());
    }
    Content(std::move(content));
    InvalidateLayout();
}

void ReactScrollView::SetInitialOffset(ui::Point offset) {
    initialOffset_ = offset;
    InvalidateLayout();
}

void ReactScrollView::ArrangeOverride(ui::Size finalSize) {
    ScrollViewer::ArrangeOverride(finalSize);
    // Until the content has an extent there is nowhere to scroll, so the offset waits for a later
    // arrange.
    if (initialOffset_ && (ExtentWidth() > 0 || ExtentHeight() > 0)) {
        // Emptied as it is read, so later layouts do not pull the view back to the start.
        const auto offset = *std::exchange(initialOffset_, std::nullopt);
        ChangeView(offset.X, offset.Y, std::nullopt, true);
    }
}

void ReactScrollView::ScrollTo(double x, double y, bool animated) {
    if (animated) {
        // Clamped before the comparison, because a target past the end may be where the view
        // already stands. Nothing would move then, and a scripted_ left set would swallow the drag
        // events of the next real drag.
        const double h = std::clamp(x, 0.0, ScrollableWidth());
        const double v = std::clamp(y, 0.0, ScrollableHeight());
        // Its steps are the script's, not a drag: it has no drag's events.
        scripted_ = h != HorizontalOffset() || v != VerticalOffset();
        ScrollByUser(h, v);
    } else {
        ChangeView(x, y, std::nullopt, true);
    }
}

void ReactScrollView::ScrollToEnd(bool animated) {
    // A view not marked Horizontal still goes sideways if that is the only way it can scroll.
    const bool sideways = Horizontal || (ScrollableWidth() > 0 && ScrollableHeight() == 0);
    if (sideways) {
        ScrollTo(ScrollableWidth(), VerticalOffset(), animated);
    } else {
        ScrollTo(HorizontalOffset(), ScrollableHeight(), animated);
    }
}

void ReactScrollView::ViewMoved(bool intermediate) {
    const auto now = std::chrono::steady_clock::now();
    if (intermediate && !moving_) {
        moving_ = true;
        if (!scripted_) {
            Send(u"topScrollBeginDrag");
        }
    }
    const auto throttle = std::chrono::duration<double, std::milli>(ScrollEventThrottleMs);
    // The final change is sent whatever the throttle says, so script ends up with the resting
    // offset. With a throttle of 100 ms, intermediate changes at 0, 40 and 110 ms after a pause
    // send the first and the third.
    if (!intermediate || now - lastScrollEvent_ >= throttle) {
        lastScrollEvent_ = now;
        Send(u"topScroll");
    }
    if (!intermediate) {
        // A jump that reports a single final change never set moving_, so it ends no drag and
        // leaves scripted_ alone. A scripted animation clears both flags here without an event for
        // the drag.
        if (std::exchange(moving_, false) && !std::exchange(scripted_, false)) {
            Send(u"topScrollEndDrag");
        }
        Send(u"topMomentumScrollEnd");
    }
}

void ReactScrollView::Send(hstring const& eventName) {
    if (!context_) {
        return;
    }
    auto point = [](double x, double y) { return JSValueObject{{"x", x}, {"y", y}}; };
    auto size = [](double width, double height) {
        return JSValueObject{{"width", width}, {"height", height}};
    };
    const JSValue payload = JSValueObject{
        {"contentOffset", point(HorizontalOffset(), VerticalOffset())},
        {"contentSize", size(ExtentWidth(), ExtentHeight())},
        {"layoutMeasurement", size(ViewportWidth(), ViewportHeight())},
        {"contentInset", JSValueObject{{"top", 0}, {"left", 0}, {"bottom", 0}, {"right", 0}}},
        {"zoomScale", 1},
        // Not a touch: the responder system leaves it alone.
        {"responderIgnoreScroll", true}};
    context_.DispatchEvent(get_strong<IInspectable>(), eventName,
                           [&payload](IJSValueWriter& writer) { payload.WriteTo(writer); });
}

void ReactScrollView::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                            imaging::PixelRect clip, double scale) const {
    Box.DrawInto(frame, bounds, clip, scale);
}

void ReactScrollView::PaintOver(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                                imaging::PixelRect clip, double scale) const {
    auto bar = [&](bool vertical) {
        const double viewport = vertical ? ViewportHeight() : ViewportWidth();
        const double extent = vertical ? ExtentHeight() : ExtentWidth();
        const double offset = vertical ? VerticalOffset() : HorizontalOffset();
        // Nothing to scroll means no bar, and it keeps the division by extent - viewport from
        // meeting zero.
        if (extent <= viewport || viewport <= 0) {
            return;
        }
        // A viewport of 100 over an extent of 400 gives a bar of 25; at offset 150 of 300 it
        // starts at 37.5, half of the 75 left free. Over an extent of 1000 the bar would be 10 and
        // is raised to 24, and the free way shrinks to 76 so that it still ends at the edge.
        const double length = std::max(kIndicatorShortest, viewport * viewport / extent);
        const double start = offset / (extent - viewport) * (viewport - length);
        auto pixels = [scale](double units) { return int32_t(std::lround(units * scale)); };
        const int32_t thickness = pixels(kIndicatorThickness);
        const int32_t inset = pixels(kIndicatorInset);
        const imaging::PixelRect rect =
            vertical ? imaging::PixelRect{bounds.X + bounds.Width - thickness - inset,
                                          bounds.Y + pixels(start), thickness, pixels(length)}
                     : imaging::PixelRect{bounds.X + pixels(start),
                                          bounds.Y + bounds.Height - thickness - inset,
                                          pixels(length), thickness};
        DarkenBy(frame, imaging::Intersect(rect, clip), kIndicatorAlpha);
    };
    if (ShowsVerticalScrollIndicator) {
        bar(true);
    }
    if (ShowsHorizontalScrollIndicator) {
        bar(false);
    }
}

} // namespace platform::react::core
