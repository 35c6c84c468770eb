/*
 * Builds one row per item of the owning drop-down and shows a window of them that scrolls. Keys
 * and hovering go to Highlight, which moves the mark and scrolls it into view, while a click,
 * Enter or Space goes to the owner's Choose, which closes this list. The scroll position first_
 * reaches the rows only through ArrangeBox, so each change to it is followed by InvalidateLayout.
 */
#include "DropDownList.h"

#include "Drawing.h"
#include "DropDown.h"
#include "platform/dispatcher.h"
#include "platform/ui/control.h"

#include <algorithm>

using namespace platform;

namespace picker {

namespace {

constexpr double kItemHeight = 28;
constexpr int kMostShown = 12;
constexpr ui::Color kText{255, 0x1a, 0x1a, 0x1a};

} // namespace

// One item of the open list.
class DropDownItem final : public ui::Control, public ui::IDrawable, package::LibraryObject {
public:
    // Copies the label and colour, so the row does not depend on the owner's vector staying as it
    // is.
    DropDownItem(Item const& item, int index)
        : label_(item.label), color_(item.color), index_(index) {
        AutomationName(to_hstring(item.label));
    }
    int Index() const { return index_; }
    bool Highlighted = false;
    bool Chosen = false;

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override {
        const auto area = imaging::Intersect(bounds, clip);
        if (Highlighted) {
            package::DrawBox(frame, area, clip, scale, {255, 0xe5, 0xf1, 0xfb}, {0, 0, 0, 0}, 0, 0);
        }
        // A bar 3 units wide, inset 6 at the top and bottom, so 16 high in a 28-unit row. It is
        // drawn after the highlight, which would otherwise cover it.
        if (Chosen) {
            auto pixels = [scale](double units) { return int32_t(units * scale); };
            package::DrawBox(
                frame,
                {bounds.X + pixels(2), bounds.Y + pixels(6), pixels(3), bounds.Height - pixels(12)},
                clip, scale, {255, 0x00, 0x78, 0xd4}, {0, 0, 0, 0}, 0, 1.5);
        }
        package::DrawLabel(frame, bounds, clip, scale, label_, color_.value_or(kText), 14,
                           package::Place::Start, 12);
    }

private:
    std::string label_;
    std::optional<ui::Color> color_;
    int index_;
};

// The items, each a row, from the first shown on.
class ItemColumn final : public ui::Panel {
public:
    int First = 0;

protected:
    // Places all rows, also those out of view: with First at 3, item 3 lies at 0, item 2 at -28
    // and item 15 at 336, just below twelve rows.
    void ArrangeOverride(ui::Size finalSize) override {
        for (auto const& child : Children()) {
            auto item = std::dynamic_pointer_cast<DropDownItem>(child);
            if (item) {
                item->Arrange(
                    {0, (item->Index() - First) * kItemHeight, finalSize.Width, kItemHeight});
            }
        }
    }
};

// The base is initialised before the members, so owner is locked here before it is moved into
// owner_.
DropDownList::DropDownList(std::weak_ptr<DropDown> owner)
    : Flyout(std::weak_ptr<ui::UIElement>(owner.lock())), owner_(std::move(owner)) {}

void DropDownList::MakeParts() {
    const auto owner = owner_.lock();
    if (!owner) {
        return;
    }
    column_ = MakeLiveShared<package::Library, ItemColumn>();
    // Without clipping, the rows arranged above and below the shown range would be painted outside
    // the list.
    column_->ClipsToBounds(true);
    for (size_t i = 0; i < owner->Items().size(); ++i) {
        auto item = MakeLiveShared<package::Library, DropDownItem>(owner->Items()[i], int(i));
        item->Chosen = int(i) == owner->Selected;
        item->Tapped.add([this, index = int(i)](std::shared_ptr<IInspectable> const&,
                                                ui::TappedRoutedEventArgs& args) {
            args.Handled = true;
            if (auto chooser = owner_.lock()) {
                chooser->Choose(index);
            }
        });
        item->PointerHovered.add(
            [this, index = int(i)](std::shared_ptr<IInspectable> const&,
                                   ui::PointerRoutedEventArgs&) { Highlight(index); });
        column_->AppendChild(item);
        items_.push_back(std::move(item));
    }
    AppendChild(column_);
    PointerWheelChanged.add(
        [this](std::shared_ptr<IInspectable> const&, ui::PointerRoutedEventArgs& args) {
            args.Handled = true;
            const int delta = args.GetCurrentPoint(this).Properties.MouseWheelDelta;
            // The furthest first row that still fills the list: 20 items give 8, and 12 or fewer
            // give 0, so a short list does not scroll. The wheel leaves the highlight where it is,
            // even out of view; the next move by key brings it back.
            const int most = std::max(0, int(items_.size()) - kMostShown);
            first_ = std::clamp(first_ + (delta > 0 ? -3 : 3), 0, most);
            InvalidateLayout();
        });
    // Scrolls the chosen item into view on opening. With nothing chosen, -1 is clamped to 0, so
    // the first row is marked though not chosen.
    Highlight(owner->Selected);
}

// Clamps the index, so callers may step past either end, as Page Up and Page Down do.
void DropDownList::Highlight(int index) {
    if (items_.empty()) {
        return;
    }
    highlighted_ = std::clamp(index, 0, int(items_.size()) - 1);
    for (auto const& item : items_) {
        item->Highlighted = item->Index() == highlighted_;
    }
    // The highlighted item in view.
    if (highlighted_ < first_) {
        first_ = highlighted_;
    } else if (highlighted_ >= first_ + kMostShown) {
        // Scrolls just far enough to make the item the last one shown: reaching item 15 from the
        // top gives 15 - 12 + 1 = 4, so items 4 to 15 show.
        first_ = highlighted_ - kMostShown + 1;
    }
    InvalidateLayout();
}

// Returns true for a key it has used; the others, Escape among them, are left to the caller.
bool DropDownList::OnKey(ui::KeyRoutedEventArgs& args) {
    const auto owner = owner_.lock();
    if (!owner) {
        return false;
    }
    switch (args.Key) {
    case ui::VirtualKey::Up:
        Highlight(highlighted_ - 1);
        return true;
    case ui::VirtualKey::Down:
        Highlight(highlighted_ + 1);
        return true;
    case ui::VirtualKey::Home:
        Highlight(0);
        return true;
    case ui::VirtualKey::End:
        Highlight(int(items_.size()) - 1);
        return true;
    case ui::VirtualKey::PageUp:
        Highlight(highlighted_ - kMostShown);
        return true;
    case ui::VirtualKey::PageDown:
        Highlight(highlighted_ + kMostShown);
        return true;
    case ui::VirtualKey::Enter:
    case ui::VirtualKey::Space:
        owner->Choose(highlighted_);
        return true;
    default:
        return false;
    }
}

// As wide as the box but at least 120 units. The extra 2 units are the margin of one on each side
// that ArrangeBox takes off again: five items give 142, twenty give 338.
ui::Size DropDownList::BoxSize() const {
    const auto owner = owner_.lock();
    const double width = std::max(owner ? owner->RenderSize().Width : 0.0, 120.0);
    const int shown = std::clamp(int(items_.size()), 1, kMostShown);
    return {width, shown * kItemHeight + 2};
}

void DropDownList::ArrangeBox(ui::Rect box) {
    if (!column_) {
        return;
    }
    // Must be set before Arrange, since the column reads First when it places its rows.
    column_->First = first_;
    column_->Arrange({box.X + 1, box.Y + 1, box.Width - 2, box.Height - 2});
}

} // namespace picker
