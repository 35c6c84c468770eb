#include "PageTracking.h"
#include "Truncate.h"
#include "VellumControl.h"

#include <cmath>

namespace Vellum {

using namespace platform;

namespace {
constexpr double zoomStep = 1.2;
constexpr int32_t wheelNotch = 120;
} // namespace

void VellumControl::OnViewChanged(ui::ScrollViewerViewChangedEventArgs const& args) {
    FireAndForget(TrackViewChange(args.IsIntermediate), "vellum: following the view");
}

IAsyncAction VellumControl::TrackViewChange(bool isIntermediate, bool waitTurn) {
    auto self = get_strong<VellumControl>();
    if (isIntermediate) {
        co_return;
    }
    // A load holding the lock has the view in hand; a change of the view is dropped. Pages
    // that lost their bitmaps wait their turn instead: nothing else would render them.
    std::optional<Lock::Hold> hold;
    if (waitTurn) {
        auto acquiring = stateLock.LockShared();
        hold.emplace(co_await acquiring);
    } else {
        hold = stateLock.TryLockShared();
    }
    const double offset =
        horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
    const double viewport =
        horizontal ? PagesScroller->ViewportWidth() : PagesScroller->ViewportHeight();
    if (!hold || viewport == 0 || pages.empty()) {
        co_return;
    }
    const size_t i = FindCurrentPage(pages, offset, viewport, horizontal);
    // A failed render ends this task here, on the log: no page change is reported for it.
    auto rendering = RenderVisiblePages(static_cast<int32_t>(i));
    co_await rendering;
    // A view that moved on meanwhile has a later change of its own to report: this
    // one's page is stale.
    const double offsetNow =
        horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
    if (offsetNow != offset) {
        co_return;
    }
    if (static_cast<int32_t>(i) != currentPage) {
        currentPage = static_cast<int32_t>(i);
        SendPageChangedEvent(currentPage + 1, static_cast<int32_t>(pages.size()));
    }
}

void VellumControl::OnSizeChanged() {
    if (!pendingHorizontalOffset && !pendingVerticalOffset) {
        return;
    }
    const double v = pendingVerticalOffset.value_or(PagesScroller->VerticalOffset());
    const double h = pendingHorizontalOffset.value_or(PagesScroller->HorizontalOffset());
    PagesScroller->ChangeView(h, v, std::nullopt, true);
    pendingHorizontalOffset.reset();
    pendingVerticalOffset.reset();
}

void VellumControl::OnTapped(ui::TappedRoutedEventArgs& args) {
    // The event's data is read and the event marked handled now; the work itself
    // waits its turn behind a running load without blocking the UI thread.
    const ui::Point position = args.GetPosition(this);
    const ui::Point inWindow = args.GetPosition(nullptr);
    args.Handled = true;
    FireAndForget(Tap(position, inWindow), "vellum: a tap");
}

IAsyncAction VellumControl::Tap(ui::Point p, ui::Point inWindow) {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    // The tap's place in the strip, taken before a page's links are read: the view may
    // move meanwhile.
    const int32_t tolerance = TruncateToInt32(double(spacing) * scale * 2);
    const int32_t x = TruncateToInt32(double(p.X) + PagesScroller->HorizontalOffset());
    const int32_t y = TruncateToInt32(double(p.Y) + PagesScroller->VerticalOffset());
    auto following = FollowLinkAt(inWindow);
    if (co_await following) {
        co_return;
    }
    const auto hit = FindTappedPage(pages, x, y, tolerance, horizontal);
    const int32_t tapped = hit ? static_cast<int32_t>(*hit) : currentPage;
    SendPageSingleTapEvent(tapped, TruncateToInt32(p.X), TruncateToInt32(p.Y));
    PagesScroller->Focus(ui::FocusState::Pointer);
}

void VellumControl::OnDoubleTapped(ui::DoubleTappedRoutedEventArgs& args) {
    args.Handled = true;
    FireAndForget(Zoom(zoomStep, /*clampToMin=*/false), "vellum: a double-tap zoom");
}

void VellumControl::OnPointerWheelChanged(ui::PointerRoutedEventArgs& args) {
    const auto modifiers = static_cast<uint32_t>(args.KeyModifiers());
    if ((modifiers & static_cast<uint32_t>(ui::VirtualKeyModifiers::Control)) == 0) {
        return;
    }
    const int32_t delta = args.GetCurrentPoint(this).Properties.MouseWheelDelta;
    args.Handled = true;
    FireAndForget(Zoom(std::pow(zoomStep, delta / wheelNotch), /*clampToMin=*/true),
                  "vellum: a wheel zoom");
}

IAsyncAction VellumControl::Zoom(double factor, bool clampToMin) {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    double candidate = scale * factor;
    if (candidate > maxScale) {
        candidate = maxScale;
    }
    if (clampToMin && minScale > candidate) {
        candidate = minScale;
    }
    zoomedSinceLoad_ = true;
    SetScale(candidate, spacing, true);
    PagesScroller->Focus(ui::FocusState::Pointer);
}

} // namespace Vellum
