#include "StripGeometry.h"
#include "VellumControl.h"
#include "platform/ui/image.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/window.h"

namespace Vellum {

using namespace platform;

void VellumControl::LayoutPages() {
    const uint32_t m = PageMargin(spacing, scale);
    const double device = DeviceScale();
    for (auto& page : pages) {
        page.layoutScale = scale;
        page.deviceScale = device;
        page.scaledWidth = ScaledLength(page.pageWidth, scale);
        page.scaledHeight = ScaledLength(page.pageHeight, scale);
        page.image->Margin(ui::ThicknessHelper::FromUniformLength(m));
        page.image->Width(page.scaledWidth);
        page.image->Height(page.scaledHeight);
    }
    // Slots follow one another in display order, summed exactly in double.
    double x = 0;
    double y = 0;
    const size_t n = pages.size();
    for (size_t k = 0; k < n; ++k) {
        auto& page = pages[enableRTL ? n - 1 - k : k];
        page.top = y;
        y += page.scaledHeight + 2.0 * m;
        page.left = x;
        x += page.scaledWidth + 2.0 * m;
    }
}

double VellumControl::DeviceScale() const {
    const auto window = OwnerWindow();
    return window ? window->RasterizationScale() : 1.0;
}

void VellumControl::ArrangeOverride(ui::Size finalSize) {
    UserControl::ArrangeOverride(finalSize);
    // A window whose scale changed lays its tree out again: the pages shown are rendered
    // anew at its pixels.
    const double device = DeviceScale();
    if (pages.empty() || pages.front().deviceScale == device) {
        return;
    }
    for (auto& page : pages) {
        page.deviceScale = device;
    }
    FireAndForget(RenderAtDeviceScale(), "vellum: rendering the pages at the window's new scale");
}

IAsyncAction VellumControl::RenderAtDeviceScale() {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    if (currentPage < 0 || static_cast<size_t>(currentPage) >= pages.size()) {
        co_return;
    }
    auto rendering = RenderVisiblePages(currentPage);
    co_await rendering;
}

// Page positions need no update here, since LayoutPages fills in both left and top whichever way
// the strip runs.
void VellumControl::SetOrientation(bool value) {
    horizontal = value;
    auto panel = std::dynamic_pointer_cast<ui::StackPanel>(FindName(u"OrientationSelector"));
    if (panel) {
        panel->Orientation(horizontal ? ui::Orientation::Horizontal : ui::Orientation::Vertical);
    }
}

void VellumControl::SetScale(double newScale, double newSpacing, bool keepPosition) {
    if (newScale == scale && newSpacing == spacing) {
        return;
    }
    // With an old scale of 0 the content had no size, so there is no position to scale.
    const double ratio = scale > 0 ? newScale / scale : 1.0;
    double h = PagesScroller->HorizontalOffset() * ratio;
    double v = PagesScroller->VerticalOffset() * ratio;
    const int32_t spacingAfter = TruncateToInt32(newSpacing);

    // A new spacing moves every page by twice the change of margin for each page before
    // it along the strip; shift the kept position by that much for the pages before it.
    if (spacingAfter != spacing) {
        const double offset =
            horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
        const uint32_t oldMargin = PageMargin(spacing, scale);
        uint32_t before = 0;
        // The pages must still hold the old layout here, so this runs before LayoutPages. A page
        // counts only when its whole slot, margins included, lies before the offset.
        for (auto const& page : pages) {
            const double start = horizontal ? page.left : page.top;
            const double extent = horizontal ? page.scaledWidth : page.scaledHeight;
            if (start + extent + 2.0 * oldMargin <= offset) {
                ++before;
            }
        }
        // Both margins use the new scale because the ratio has already scaled the offset. At scale
        // 0.5, spacing 10 to 20 turns margins of 5 into 10, so three pages before add 2 × 3 × 5 =
        // 30. Subtracting as doubles lets a shrinking margin give a negative drift.
        const double drift =
            2.0 * before *
            (double(PageMargin(spacingAfter, newScale)) - double(PageMargin(spacing, newScale)));
        (horizontal ? h : v) += drift;
    }

    scale = newScale;
    spacing = spacingAfter;
    LayoutPages();
    if (keepPosition) {
        ScrollTo(h, v);
    }
    SendScaleEvent(scale);
}

std::optional<double> VellumControl::FollowedFit() const {
    if (zoomedSinceLoad_ || pages.empty()) {
        return std::nullopt;
    }
    auto const& first = pages.front();
    return FitScale(fitPolicy_, first.pageWidth, first.pageHeight, PagesScroller->ViewportWidth(),
                    PagesScroller->ViewportHeight(), spacing);
}

IAsyncAction VellumControl::Refit() {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    if (!refitOnResize_) {
        co_return;
    }
    // A view of no size (hidden, or not laid out yet) has nothing to fit.
    if (PagesScroller->ViewportWidth() <= 0 || PagesScroller->ViewportHeight() <= 0) {
        co_return;
    }
    if (const auto fitted = FollowedFit(); fitted && *fitted != scale) {
        SetScale(*fitted, spacing, true);
    }
}

void VellumControl::SetRotation(PageTurn turn) {
    if (turn == rotation_) {
        return;
    }
    rotation_ = turn;
    if (pages.empty()) {
        return;
    }
    // How far into its slot the view's start is on the page being read: the same share
    // of the turned page's slot is where the view goes.
    const size_t reading = std::min(pages.size() - 1, size_t(std::max(currentPage, 0)));
    const auto slot = [&] {
        auto const& page = pages[reading];
        const double start = enablePaging ? 0 : (horizontal ? page.left : page.top);
        const double length =
            (horizontal ? page.scaledWidth : page.scaledHeight) + 2.0 * PageMargin(spacing, scale);
        return std::pair{start, length};
    };
    const auto [startBefore, lengthBefore] = slot();
    const double offset =
        horizontal ? PagesScroller->HorizontalOffset() : PagesScroller->VerticalOffset();
    const double within = std::clamp((offset - startBefore) / lengthBefore, 0.0, 1.0);

    for (uint32_t i = 0; i < pages.size(); ++i) {
        pages[i].Turn(turn);
        // Marks are laid over the page as shown: found text and the selection turn too.
        if (!pages[i].image->Marks().empty()) {
            ShowMarks(i);
        }
    }
    const auto fitted = FollowedFit();
    if (fitted && *fitted != scale) {
        scale = *fitted;
        SendScaleEvent(scale);
    }
    LayoutPages();
    const auto [start, length] = slot();
    const double along = start + within * length;
    ScrollTo(horizontal ? along : PagesScroller->HorizontalOffset(),
             horizontal ? PagesScroller->VerticalOffset() : along);
    // Every bitmap was let go: the pages in view are rendered turned even when another
    // update waits for the lock, which keeps a change of the view from rendering.
    FireAndForget(TrackViewChange(false, /*waitTurn=*/true), "vellum: rendering turned pages");
}

void VellumControl::GoToPage(int32_t pageIndex) {
    // An index out of range, or any index while there are no pages, is dropped without an event.
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages.size()) {
        return;
    }
    auto const& page = pages[pageIndex];
    if (enablePaging) {
        RenderPageInBackground(pageIndex);
        PagesList->Items().ReplaceAll({page.image});
    } else if (horizontal) {
        ScrollTo(page.left, PagesScroller->VerticalOffset());
    } else {
        ScrollTo(PagesScroller->HorizontalOffset(), page.top);
    }
    SendPageChangedEvent(pageIndex + 1, static_cast<int32_t>(pages.size()));
}

void VellumControl::ScrollTo(double h, double v) {
    const double sw = PagesScroller->ScrollableWidth();
    const double sh = PagesScroller->ScrollableHeight();
    if (h <= PagesScroller->ViewportWidth() + sw && v <= PagesScroller->ViewportHeight() + sh) {
        const double beforeH = PagesScroller->HorizontalOffset();
        const double beforeV = PagesScroller->VerticalOffset();
        PagesScroller->ChangeView(std::min(h, sw), std::min(v, sh), std::nullopt, true);
        // A view that moved renders what it shows once it has settled; one that stayed
        // (a zoom at the top of the strip) may show pages laid out anew all the same.
        if (PagesScroller->HorizontalOffset() == beforeH &&
            PagesScroller->VerticalOffset() == beforeV) {
            FireAndForget(TrackViewChange(false), "vellum: rendering the view where it stays");
        }
        return;
    }
    // The content is not that large yet: scroll there on the next size change.
    pendingHorizontalOffset = h;
    pendingVerticalOffset = v;
}

void VellumControl::RenderPageInBackground(int32_t pageIndex) {
    // Control and index are parameters because a coroutine keeps those in its own frame, while
    // captures would die with the temporary lambda.
    FireAndForget(
        [](std::shared_ptr<VellumControl> self, size_t index) -> IAsyncAction {
            auto rendering = self->renders_.RenderInOrder({index});
            co_await rendering;
        }(get_strong<VellumControl>(), static_cast<size_t>(pageIndex)),
        "vellum: rendering page " + std::to_string(pageIndex + 1));
}

} // namespace Vellum
