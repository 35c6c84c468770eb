/*
 * Keeps the items and the chosen index, paints the closed box and owns the open list. Taps and
 * keys on the box either open the list or go to Choose, as does a pick inside the list, so each of
 * these choices closes the list, stores the index and tells the script along one path. Whether the
 * list is open is held only in list_: Open fills it and Close empties it.
 */
#include "DropDown.h"

#include "Drawing.h"
#include "DropDownList.h"
#include "platform/dispatcher.h"

using namespace platform;
using namespace platform::react;

namespace picker {

namespace {

constexpr ui::Color kText{255, 0x1a, 0x1a, 0x1a};
constexpr ui::Color kPlaceholder{255, 0x76, 0x76, 0x76};

} // namespace

DropDown::DropDown(ReactContext context) : context_(std::move(context)) {
    Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
        args.Handled = true;
        // The tap is marked handled before this check, so a disabled box still keeps it from the
        // elements around it.
        if (!Enabled) {
            return;
        }
        Focus(ui::FocusState::Pointer);
        if (IsOpen()) {
            Close();
        } else {
            Open();
        }
    });
}

// Hides the list directly instead of calling Close, which would also post work and invalidate the
// layout of a box that is going away.
DropDown::~DropDown() {
    if (list_) {
        list_->Hide();
    }
}

// Replaces all items; a member that an entry lacks keeps its default. Selected is left alone, so
// it may now point past the end, which Paint and Choose both check for.
void DropDown::SetItems(JSValue const& items) {
    items_.clear();
    for (auto const& entry : items.AsArray()) {
        auto const& members = entry.AsObject();
        Item item;
        if (const auto value = members.find("value"); value != members.end()) {
            item.value = value->second;
        }
        if (const auto label = members.find("label"); label != members.end()) {
            item.label = label->second.AsString();
        }
        if (const auto color = members.find("textColor");
            color != members.end() && (color->second.Type() == JSValueType::Int64 ||
                                       color->second.Type() == JSValueType::Double)) {
            // The colour is one ARGB number, signed or not: -65536 becomes 0xFFFF0000, which is
            // alpha 255, red 255, green 0, blue 0.
            const auto argb = uint32_t(color->second.AsInt64());
            item.color = ui::Color{uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8),
                                   uint8_t(argb)};
        }
        items_.push_back(std::move(item));
    }
    // The rows of an open list hold labels and indices of the old items.
    if (list_) {
        Close();
    }
}

void DropDown::Open() {
    const auto window = OwnerWindow();
    // With no items there is nothing to choose from: the box stays as it is.
    if (list_ || !Enabled || !window || items_.empty()) {
        return;
    }
    // The box owns the list, while the list and its callback hold the box weakly; strong pointers
    // both ways would keep the two alive for ever.
    list_ = MakeLiveShared<package::Library, DropDownList>(get_weak<DropDown>());
    list_->Show(window, [weak = get_weak<DropDown>()] {
        if (auto self = weak.lock()) {
            self->Close();
        }
    });
    InvalidateLayout();
}

void DropDown::Close() {
    if (!list_) {
        return;
    }
    list_->Hide();
    // The list goes once whatever of it is running (the click that chose) has unwound.
    Dispatcher::RequireCurrent().Post([list = std::move(list_)] {});
    InvalidateLayout();
}

// Closes the list even when the index is out of range or already chosen, but only a real change
// reaches the script.
void DropDown::Choose(int index) {
    Close();
    // A click on the list took focus from the box; the keys stay with it.
    Focus(ui::FocusState::Pointer);
    if (index < 0 || index >= int(items_.size()) || index == Selected) {
        return;
    }
    Selected = index;
    InvalidateLayout();
    if (context_) {
        auto const& item = items_[size_t(index)];
        context_.DispatchEvent(
            get_strong<IInspectable>(), u"topChange", [&](IJSValueWriter& writer) {
                JSValue(JSValueObject{
                            {"value", item.value}, {"itemIndex", index}, {"text", item.label}})
                    .WriteTo(writer);
            });
    }
}

void DropDown::OnKeyDown(ui::KeyRoutedEventArgs& args) {
    if (!Enabled) {
        return;
    }
    const bool alt = (uint32_t(args.Modifiers) & uint32_t(ui::VirtualKeyModifiers::Menu)) != 0;
    switch (args.Key) {
    case ui::VirtualKey::Down:
        args.Handled = true;
        // At the last of five items this gives min(5, 4) = 4, which is already Selected, so no
        // event goes out. With no items it gives -1, which Choose refuses.
        return alt ? Open() : Choose(std::min(Selected + 1, int(items_.size()) - 1));
    case ui::VirtualKey::Up:
        args.Handled = true;
        // With nothing chosen, max(-2, 0) = 0 picks the first item.
        return Choose(std::max(Selected - 1, 0));
    case ui::VirtualKey::Enter:
    case ui::VirtualKey::Space:
        args.Handled = true;
        return Open();
    default:
        return;
    }
}

void DropDown::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                     imaging::PixelRect clip, double scale) const {
    const bool focused = FocusState() != ui::FocusState::Unfocused;
    package::DrawBox(frame, bounds, clip, scale,
                     Enabled ? ui::Color{255, 255, 255, 255} : ui::Color{255, 0xf3, 0xf3, 0xf3},
                     focused || IsOpen() ? ui::Color{255, 0x00, 0x78, 0xd4}
                                         : ui::Color{255, 0x8a, 0x8a, 0x8a},
                     focused || IsOpen() ? 2 : 1, 4);
    const bool chosen = Selected >= 0 && Selected < int(items_.size());
    // Keeps 28 units at the right free for the chevron: at scale 1.5 a box 200 pixels wide leaves
    // the label 158. The max stops a very narrow box from giving a negative width.
    const auto area = imaging::Intersect(
        {bounds.X, bounds.Y, std::max(0, bounds.Width - int32_t(28 * scale)), bounds.Height}, clip);
    package::DrawLabel(frame, bounds, area, scale,
                       chosen ? items_[size_t(Selected)].label : Placeholder,
                       !Enabled ? kPlaceholder
                       : chosen ? items_[size_t(Selected)].color.value_or(kText)
                                : kPlaceholder);
    package::DrawChevron(frame, clip, scale, bounds.X + bounds.Width - 16 * scale,
                         bounds.Y + bounds.Height / 2.0, Enabled ? kText : kPlaceholder);
}

} // namespace picker
