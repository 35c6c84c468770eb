/*
 * Shows one content element through a viewport and keeps two offsets into it. Measuring sets the
 * extent and arranging sets the viewport; their difference is the scrollable range that offsets
 * are clamped to, so requests made before a layout pass find a range of whatever sizes were last
 * stored. Programmatic, stepped and dragged scrolling all go through MoveTo, which shifts the
 * content already laid out, while ArrangeOverride places it afresh from the offsets. ViewChanged
 * is raised directly by drags, and from a posted dispatcher item in the other cases.
 */
#include "platform/ui/scroll_viewer.h"

#include "platform/dispatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

namespace {

// NaN needs its own branch: each comparison with it is false, so std::clamp would hand it back and
// it would end up in an offset.
double Clamp(double value, double limit) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, limit);
}

} // namespace

// The old content is orphaned before the member is overwritten, because that assignment may drop
// the last reference to it.
void ScrollViewer::Content(std::shared_ptr<UIElement> value) {
    if (content_) {
        Orphan(*content_);
    }
    content_ = std::move(value);
    if (content_) {
        Adopt(*content_);
    }
}

double ScrollViewer::ScrollableWidth() const {
    return std::max(0.0, double(extent_.Width) - double(viewport_.Width));
}

double ScrollViewer::ScrollableHeight() const {
    return std::max(0.0, double(extent_.Height) - double(viewport_.Height));
}

// An empty offset leaves its axis where it is. The result is true even when nothing moves, but
// then no ViewChanged is posted.
bool ScrollViewer::ChangeView(std::optional<double> horizontalOffset,
                              std::optional<double> verticalOffset, std::optional<float>, bool) {
    const double h =
        horizontalOffset ? Clamp(*horizontalOffset, ScrollableWidth()) : horizontalOffset_;
    const double v = verticalOffset ? Clamp(*verticalOffset, ScrollableHeight()) : verticalOffset_;
    // Compared before MoveTo, which overwrites the offsets.
    const bool moved = h != horizontalOffset_ || v != verticalOffset_;
    MoveTo(h, v);
    if (moved) {
        RaiseViewChanged();
    }
    return true;
}

void ScrollViewer::MoveTo(double h, double v) {
    // Scrolling moves the laid-out content as a whole: nothing needs measuring again,
    // which keeps a scroll step cheap however many pages the content holds.
    if (content_) {
        // Content moves against the offset: going from 10 to 30 shifts it by -20. The shift has to
        // come before the assignments below, as it needs the old offsets.
        ShiftBy(*content_, horizontalOffset_ - h, verticalOffset_ - v);
    }
    horizontalOffset_ = h;
    verticalOffset_ = v;
}

namespace {
constexpr int userScrollSteps = 4;
}

void ScrollViewer::ScrollByUser(std::optional<double> horizontalOffset,
                                std::optional<double> verticalOffset) {
    const double toH =
        horizontalOffset ? Clamp(*horizontalOffset, ScrollableWidth()) : horizontalOffset_;
    const double toV =
        verticalOffset ? Clamp(*verticalOffset, ScrollableHeight()) : verticalOffset_;
    if (toH == horizontalOffset_ && toV == verticalOffset_) {
        return;
    }
    // Only step 1 is posted here; each step posts the next, up to userScrollSteps.
    ScrollStep(horizontalOffset_, verticalOffset_, toH, toV, 1);
}

void ScrollViewer::ScrollStep(double fromH, double fromV, double toH, double toV, int step) {
    // Each step is its own turn of the UI thread, as frames of a real scroll are.
    Dispatcher::RequireCurrent().Post(
        [weak = get_weak<ScrollViewer>(), fromH, fromV, toH, toV, step] {
            // The posted item holds only a weak reference, so a viewer destroyed between steps
            // ends the sequence.
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // With four steps, a scroll from 0 to 100 stops at 25, 50, 75 and 100. Each stop is
            // clamped again because a layout between steps may have changed the range.
            const double t = double(step) / userScrollSteps;
            self->MoveTo(Clamp(fromH + (toH - fromH) * t, self->ScrollableWidth()),
                         Clamp(fromV + (toV - fromV) * t, self->ScrollableHeight()));
            const bool last = step == userScrollSteps;
            // The flag is true for the intermediate steps and false for the last, which tells
            // handlers that the view has settled.
            self->ViewChanged(self, ScrollViewerViewChangedEventArgs{!last});
            if (!last) {
                self->ScrollStep(fromH, fromV, toH, toV, step + 1);
            }
        });
}

// Moves at once and reports true, as the drag is still going on; EndDrag sends the closing false,
// even if nothing moved.
void ScrollViewer::DragTo(std::optional<double> horizontalOffset,
                          std::optional<double> verticalOffset) {
    const double h =
        horizontalOffset ? Clamp(*horizontalOffset, ScrollableWidth()) : horizontalOffset_;
    const double v = verticalOffset ? Clamp(*verticalOffset, ScrollableHeight()) : verticalOffset_;
    if (h == horizontalOffset_ && v == verticalOffset_) {
        return;
    }
    MoveTo(h, v);
    ViewChanged(get_strong<ScrollViewer>(), ScrollViewerViewChangedEventArgs{true});
}

void ScrollViewer::EndDrag() {
    ViewChanged(get_strong<ScrollViewer>(), ScrollViewerViewChangedEventArgs{false});
}

void ScrollViewer::RaiseViewChanged() {
    // As on the real platform, the view reports its change after the call returns.
    Dispatcher::RequireCurrent().Post([weak = get_weak<ScrollViewer>()] {
        if (auto self = weak.lock()) {
            self->ViewChanged(self, ScrollViewerViewChangedEventArgs{false});
        }
    });
}

Size ScrollViewer::MeasureOverride(Size available) {
    const double unlimited = std::numeric_limits<double>::infinity();
    Size wanted;
    if (auto content = std::dynamic_pointer_cast<FrameworkElement>(content_)) {
        // Content a flexbox pass has placed is as large as its frame says.
        auto const& frame = content->FlexFrame();
        content->Measure(frame ? Size{frame->Width, frame->Height} : Size{unlimited, unlimited});
        // The extent runs from the origin to the frame's far edge, so a frame at X 10 with width
        // 200 gives 210. Without a frame, the content was measured without limit and its desired
        // size is used.
        extent_ = frame ? Size{frame->X + frame->Width, frame->Y + frame->Height}
                        : content->DesiredSize();
        wanted = extent_;
    } else {
        extent_ = {};
    }
    return {std::min(wanted.Width, available.Width), std::min(wanted.Height, available.Height)};
}

void ScrollViewer::ArrangeOverride(Size finalSize) {
    viewport_ = finalSize;
    // A shrunken extent pulls the offsets back into the scrollable range.
    const double h = std::clamp(horizontalOffset_, 0.0, ScrollableWidth());
    const double v = std::clamp(verticalOffset_, 0.0, ScrollableHeight());
    if (h != horizontalOffset_ || v != verticalOffset_) {
        // Set directly, without MoveTo, because the Arrange call below already positions the
        // content by the new offsets. With an extent of 500 and a viewport of 300, an offset of
        // 250 becomes 200.
        horizontalOffset_ = h;
        verticalOffset_ = v;
        RaiseViewChanged();
    }
    if (auto content = std::dynamic_pointer_cast<FrameworkElement>(content_)) {
        if (auto const& frame = content->FlexFrame()) {
            content->Arrange({frame->X - horizontalOffset_, frame->Y - verticalOffset_,
                              frame->Width, frame->Height});
        } else {
            // Content smaller than the viewport is stretched to fill it; larger content keeps its
            // full extent.
            content->Arrange({-horizontalOffset_, -verticalOffset_,
                              std::max(extent_.Width, viewport_.Width),
                              std::max(extent_.Height, viewport_.Height)});
        }
    }
}

std::vector<std::shared_ptr<UIElement>> ScrollViewer::VisualChildren() const {
    if (content_) {
        return {content_};
    }
    return {};
}

} // namespace platform::ui
