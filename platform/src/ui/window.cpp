/*
 * Holds a window's content, size and scale, and lays its tree out lazily: changes mark the layout
 * as pending and post one UpdateLayout to the dispatcher, however many follow before it runs. That
 * layout measures and arranges the content and the parentless overlays, then raises the size
 * changes it gathered, and last gives focus to a control that was waiting to be in the window. The
 * current window is kept per thread.
 */
#include "platform/ui/window.h"

#include "layout_pass.h"
#include "platform/dispatcher.h"
#include "platform/hresult.h"
#include "platform/ui/control.h"

namespace platform::ui {

namespace {
thread_local std::shared_ptr<Window> current;
} // namespace

std::shared_ptr<Window> Window::Current() {
    return current;
}

void Window::SetCurrent(std::shared_ptr<Window> window) {
    current = std::move(window);
}

void Window::Content(std::shared_ptr<FrameworkElement> content) {
    // Detached before the new content is attached, so setting the same element again leaves it
    // attached.
    if (content_) {
        content_->window_.reset();
    }
    content_ = std::move(content);
    if (content_) {
        content_->window_ = get_weak<Window>();
    }
    InvalidateLayout();
}

void Window::SetClientSize(Size size) {
    if (!(size == size_)) {
        size_ = size;
        InvalidateLayout();
    }
}

void Window::SetRasterizationScale(double scale) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= kMinScale && scale <= kMaxScale)) {
        throw hresult_error(hr::invalid_parameter, u"A window's scale lies between 0.5 and 8.");
    }
    if (scale != scale_) {
        scale_ = scale;
        InvalidateLayout();
    }
}

void Window::DropFile(hstring path) {
    FileDroppedEventArgs args(std::move(path));
    FileDropped(get_strong<Window>(), args);
}

void Window::InvalidateLayout() {
    if (layoutPending_) {
        return;
    }
    layoutPending_ = true;
    // Held weakly: a window destroyed before its turn in the queue is not laid out.
    Dispatcher::RequireCurrent().Post([weak = get_weak<Window>()] {
        if (auto self = weak.lock()) {
            self->UpdateLayout();
        }
    });
}

void Window::AfterNextPresent(std::function<void()> note) {
    afterPresent_.push_back(std::move(note));
}

void Window::FramePresented() {
    presented_ = true;
    // Taken out before any note runs, so a note that calls AfterNextPresent again waits for the
    // following frame and does not disturb this loop.
    auto notes = std::move(afterPresent_);
    afterPresent_.clear();
    for (auto& note : notes) {
        note();
    }
}

void Window::UpdateLayout() {
    // Cleared first, so that an invalidation made during this layout posts another.
    layoutPending_ = false;
    if (!content_) {
        return;
    }
    std::vector<detail::SizeChange> changes;
    {
        detail::LayoutPass pass;
        content_->Measure(size_);
        content_->Arrange({0, 0, size_.Width, size_.Height});
        // An overlay outside the tree (a dialog of the window's own) covers the window.
        for (auto const& overlay : Overlays()) {
            auto framework = std::dynamic_pointer_cast<FrameworkElement>(overlay);
            if (framework && !overlay->Parent()) {
                framework->Measure(size_);
                framework->Arrange({0, 0, size_.Width, size_.Height});
            }
        }
        changes = pass.TakeChanges();
    }
    // Raised once the pass has ended, from a list of its own, as handlers may change the tree; an
    // element gone by then is skipped.
    for (auto const& change : changes) {
        if (auto element = change.element.lock()) {
            element->SizeChanged(element, change.args);
        }
    }
    if (auto waiting = focusOnceShown_.lock(); waiting && waiting->OwnerWindow().get() == this) {
        focusOnceShown_.reset();
        waiting->Focus(FocusState::Programmatic);
    }
}

void Window::FocusOnceShown(std::shared_ptr<Control> const& control) {
    if (control->OwnerWindow().get() == this) {
        control->Focus(FocusState::Programmatic);
        return;
    }
    // Only one control waits at a time: a later call replaces it, and it keeps waiting through
    // layouts until it belongs to this window.
    focusOnceShown_ = control;
    InvalidateLayout();
}

} // namespace platform::ui
