/*
 * Sizes and places elements in two steps, looks them up by name, and stores the properties few
 * elements set. Measure must run before Arrange, because Arrange reads the desired size it leaves,
 * margins included. Both hand the inner work to the overrides, whose base versions lay the
 * children over one another. The rarely set properties share one block that is allocated on the
 * first value that differs from the default; until then getters answer with defaults.
 */
#include "platform/ui/framework_element.h"

#include "layout_pass.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Depth first, the element before its children, so the first match in tree order wins. An element
// that is no FrameworkElement cannot match, but its children are still searched.
std::shared_ptr<FrameworkElement> FindBelow(std::shared_ptr<UIElement> const& element,
                                            hstring const& name) {
    auto fe = std::dynamic_pointer_cast<FrameworkElement>(element);
    if (fe && fe->Name() == name) {
        return fe;
    }
    for (auto const& child : element->VisualChildren()) {
        if (child) {
            if (auto found = FindBelow(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<FrameworkElement> FrameworkElement::FindName(hstring const& name) {
    // Unnamed elements answer with an empty name, so an empty search would otherwise match the
    // first of them.
    if (name.empty()) {
        return nullptr;
    }
    // Names are unique within the tree a markup file builds, so the whole tree from
    // its root is the scope.
    std::shared_ptr<UIElement> root = get_strong<UIElement>();
    while (auto parent = root->Parent()) {
        root = parent;
    }
    return FindBelow(root, name);
}

namespace {

// Margins larger than the space leave 0 rather than a negative size: 10 less 16 gives 0.
double Shrink(double length, double by) {
    return std::isinf(length) ? length : std::max(0.0, double(length - by));
}

} // namespace

void FrameworkElement::Measure(Size available) {
    const Thickness m = margin_;
    const Size inner{Shrink(available.Width, m.Left + m.Right),
                     Shrink(available.Height, m.Top + m.Bottom)};
    // NaN stands for a size that is not set. A set width replaces the space offered: a width of
    // 100 with margins of 10 on both sides measures its content at 100 and desires 120, even in a
    // slot of 50.
    const Size constraint{std::isnan(width_) ? inner.Width : double(width_),
                          std::isnan(height_) ? inner.Height : double(height_)};
    const Size content = MeasureOverride(constraint);
    const double w = std::isnan(width_) ? content.Width : double(width_);
    const double h = std::isnan(height_) ? content.Height : double(height_);
    desired_ = {double(w + m.Left + m.Right), double(h + m.Top + m.Bottom)};
}

void FrameworkElement::Arrange(Rect slot) {
    const Thickness m = margin_;
    const Rect inner{double(slot.X + m.Left), double(slot.Y + m.Top),
                     Shrink(slot.Width, m.Left + m.Right), Shrink(slot.Height, m.Top + m.Bottom)};
    // The desired width includes the margins, which must come off before it is compared with the
    // inner width.
    const double wanted = Shrink(desired_.Width, m.Left + m.Right);
    double w = inner.Width;
    if (!std::isnan(width_)) {
        w = double(width_);
    } else if (horizontalAlignment_ != HorizontalAlignment::Stretch) {
        // In a slot 200 wide at 0, with side margins of 10 and a desired width of 70, a centred
        // element gets a width of 50 and an x of 10 + (180 - 50) / 2 = 75.
        w = std::min(wanted, inner.Width);
    }
    // There is no vertical alignment here: without a set height the element fills the slot.
    const double h = std::isnan(height_) ? inner.Height : double(height_);
    double x = inner.X;
    if (horizontalAlignment_ == HorizontalAlignment::Center) {
        x += (inner.Width - w) / 2;
    } else if (horizontalAlignment_ == HorizontalAlignment::Right) {
        x += inner.Width - w;
    }
    offset_ = {x, inner.Y};
    const Size previous = renderSize_;
    renderSize_ = {w, h};
    // The children are arranged before this element's change is noted, so changes inside it are
    // recorded first.
    ArrangeOverride(renderSize_);
    if (!(previous == renderSize_)) {
        detail::NoteSizeChange(*this, previous, renderSize_);
    }
}

std::optional<Rect> const& FrameworkElement::FlexFrame() const {
    // The getter returns a reference, so the default needs an object that outlives the call.
    static const std::optional<Rect> none;
    return uncommon_ ? uncommon_->flexFrame : none;
}

void FrameworkElement::FlexFrame(std::optional<Rect> frame) {
    // Comparing through the getter keeps a write of the default from allocating the block. A real
    // change needs a new layout, unlike the other setters of this block, whose values Measure and
    // Arrange do not read.
    if (FlexFrame() != frame) {
        MakeUncommon().flexFrame = frame;
        InvalidateLayout();
    }
}

const hstring& FrameworkElement::Name() const {
    static const hstring none;
    return uncommon_ ? uncommon_->name : none;
}

void FrameworkElement::Name(hstring value) {
    if (Name() != value) {
        MakeUncommon().name = std::move(value);
    }
}

Matrix const& FrameworkElement::RenderTransform() const {
    static const Matrix identity;
    return uncommon_ ? uncommon_->renderTransform : identity;
}

void FrameworkElement::RenderTransform(Matrix transform) {
    if (!(RenderTransform() == transform)) {
        MakeUncommon().renderTransform = transform;
    }
}

void FrameworkElement::Opacity(double value) {
    if (Opacity() != value) {
        MakeUncommon().opacity = value;
    }
}

void FrameworkElement::ClipsToBounds(bool value) {
    if (ClipsToBounds() != value) {
        MakeUncommon().clipsToBounds = value;
    }
}

FrameworkElement::Uncommon& FrameworkElement::MakeUncommon() {
    if (!uncommon_) {
        uncommon_ = std::make_unique<Uncommon>();
    }
    return *uncommon_;
}

Size FrameworkElement::MeasureOverride(Size available) {
    Size wanted;
    // Every child is offered the full space, and the largest wish on each axis counts: children of
    // 100 by 20 and 40 by 60 give 100 by 60.
    for (auto const& child : VisualChildren()) {
        if (auto fe = std::dynamic_pointer_cast<FrameworkElement>(child)) {
            fe->Measure(available);
            wanted.Width = std::max(wanted.Width, fe->DesiredSize().Width);
            wanted.Height = std::max(wanted.Height, fe->DesiredSize().Height);
        }
    }
    return wanted;
}

void FrameworkElement::ArrangeOverride(Size finalSize) {
    for (auto const& child : VisualChildren()) {
        if (auto fe = std::dynamic_pointer_cast<FrameworkElement>(child)) {
            // Slots are relative to this element, so they start at 0, 0 whatever its own offset
            // is.
            fe->Arrange({0, 0, finalSize.Width, finalSize.Height});
        }
    }
}

} // namespace platform::ui
