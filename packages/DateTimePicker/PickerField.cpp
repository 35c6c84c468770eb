/*
 * Draws a date or time field, opens its flyout and reports the choice to the script. The base
 * class handles focus, keys, painting and the flyout's lifetime, while DateField and TimeField
 * supply the text and the flyout. A choice runs from the flyout's callback through Choose, which
 * closes the flyout, stores the new value and sends the event. Values are milliseconds since 1970;
 * dates are read with the offset property and times with the machine's time zone.
 */
#include "PickerField.h"

#include "CalendarFlyout.h"
#include "Drawing.h"
#include "TimeFlyout.h"
#include "platform/dispatcher.h"
#include "platform/react/js_value.h"

#include <cmath>
#include <ctime>

using namespace platform;
using namespace platform::react;

namespace date_picker {

namespace {

constexpr double kDayMs = 86400000;

// The local time of day of a time, by the machine's time zone.
TimeOfDay LocalTimeOf(double milliseconds) {
    // Rounding down keeps times before 1970 in the right second: -1 ms belongs to second -1, not
    // 0.
    const auto seconds = time_t(std::floor(milliseconds / 1000));
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_hour, local.tm_min};
}

} // namespace

PickerField::PickerField(ReactContext context) : context_(std::move(context)) {
    // A tap toggles the flyout. Focus is taken first, so the keys go to the field either way.
    Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
        args.Handled = true;
        Focus(ui::FocusState::Pointer);
        if (IsOpen()) {
            Close();
        } else {
            Open();
        }
    });
}

PickerField::~PickerField() {
    // The field can go away while its flyout is open, so the flyout is hidden here; Close would
    // also post work and move focus.
    if (flyout_) {
        flyout_->Hide();
    }
}

hstring PickerField::AccessibleName() const {
    // A name set explicitly wins over the text on show.
    if (!AutomationName().empty()) {
        return AutomationName();
    }
    return to_hstring(Value ? Text() : Placeholder);
}

void PickerField::Open() {
    const auto window = OwnerWindow();
    // Does nothing when a flyout is already open or the field is not in a window.
    if (flyout_ || !window) {
        return;
    }
    flyout_ = MakeFlyout();
    // The field owns the flyout and the flyout keeps this callback, so a strong pointer here would
    // make a cycle that keeps both alive.
    flyout_->Show(window, [weak = get_weak<PickerField>()] {
        if (auto self = weak.lock()) {
            self->Close();
        }
    });
    InvalidateLayout();
}

// Moving the pointer out leaves flyout_ empty, so a second call returns at once and Open can build
// a new flyout.
void PickerField::Close() {
    if (!flyout_) {
        return;
    }
    flyout_->Hide();
    // The flyout goes once whatever of it runs (the click that chose) has unwound.
    Dispatcher::RequireCurrent().Post([flyout = std::move(flyout_)] {});
    // A click in the flyout took focus from the field; the keys come back to it.
    Focus(ui::FocusState::Pointer);
    InvalidateLayout();
}

void PickerField::Choose(double milliseconds) {
    // The flyout closes first and the value is stored before the event goes out, so the field
    // shows the choice without waiting for the script to send it back.
    Close();
    Value = milliseconds;
    InvalidateLayout();
    if (context_) {
        context_.DispatchEvent(
            get_strong<IInspectable>(), u"topChange", [&](IJSValueWriter& writer) {
                // Time fields use the same event and the same "newDate" key; the number is a full
                // time in milliseconds, not a time of day.
                JSValue(JSValueObject{{"newDate", milliseconds}}).WriteTo(writer);
            });
    }
}

void PickerField::OnKeyDown(ui::KeyRoutedEventArgs& args) {
    // Menu is the platform's name for the Alt key. Alt+Down opens the field as it does a desktop
    // drop-down.
    const bool alt = (uint32_t(args.Modifiers) & uint32_t(ui::VirtualKeyModifiers::Menu)) != 0;
    if (args.Key == ui::VirtualKey::Enter || args.Key == ui::VirtualKey::Space ||
        (alt && args.Key == ui::VirtualKey::Down)) {
        args.Handled = true;
        Open();
    }
}

void PickerField::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                        imaging::PixelRect clip, double scale) const {
    const bool lit = FocusState() != ui::FocusState::Unfocused || IsOpen();
    package::DrawBox(frame, bounds, clip, scale, {255, 255, 255, 255},
                     lit ? ui::Color{255, 0x00, 0x78, 0xd4} : ui::Color{255, 0x8a, 0x8a, 0x8a},
                     lit ? 2 : 1, 4);
    const bool shown = Value.has_value();
    package::DrawLabel(frame, bounds, clip, scale, shown ? Text() : Placeholder,
                       shown ? ui::Color{255, 0x1a, 0x1a, 0x1a} : ui::Color{255, 0x76, 0x76, 0x76});
}

ui::flex::FlexSize PickerField::MeasureContent(double width, ui::flex::MeasureMode widthMode,
                                               double height, ui::flex::MeasureMode heightMode) {
    // Room for the text, as a desktop's picker has.
    const double wanted = std::max(150.0, package::LabelWidth(Value ? Text() : Placeholder) + 24);
    // Exactly takes the given size, AtMost caps the wish, and otherwise the wish stands. Text 200
    // wide asks for 224, and gets 180 under AtMost 180.
    auto fit = [](double want, double given, ui::flex::MeasureMode mode) {
        return mode == ui::flex::MeasureMode::Exactly  ? given
               : mode == ui::flex::MeasureMode::AtMost ? std::min(want, given)
                                                       : want;
    };
    return {fit(wanted, width, widthMode), fit(32, height, heightMode)};
}

int64_t DateField::DayOf(double milliseconds) const {
    // The offset is added before dividing, and floor handles negatives: time 0 with an offset of
    // -3600 seconds gives day -1, December 31, 1969.
    return int64_t(std::floor((milliseconds + OffsetSeconds * 1000) / kDayMs));
}

std::string DateField::Text() const {
    // Value must be set; the callers in the base class test it first.
    return FormatDate(CivilFromDays(DayOf(*Value)), DateFormat);
}

std::shared_ptr<package::Flyout> DateField::MakeFlyout() {
    // The flyout gets a copy of the settings, so properties that change while it is open take
    // effect at the next opening. The bounds become whole days, so their time of day does not
    // matter.
    CalendarSettings settings;
    if (Value) {
        settings.chosen = DayOf(*Value);
    }
    if (Earliest) {
        settings.earliest = DayOf(*Earliest);
    }
    if (Latest) {
        settings.latest = DayOf(*Latest);
    }
    settings.firstDayOfWeek = std::clamp(FirstDayOfWeek, 0, 6);
    settings.dayOfWeekFormat = DayOfWeekFormat;
    return MakeLiveShared<package::Library, CalendarFlyout>(
        get_weak<ui::UIElement>(), settings, [weak = get_weak<DateField>()](int64_t day) {
            if (auto self = weak.lock()) {
                // The same time of day, on the day chosen.
                const double offset = self->OffsetSeconds * 1000;
                // fmod keeps the sign of its argument, so a time before 1970 can give a negative
                // remainder. One hour before the epoch at offset 0 gives -3600000, and adding a
                // day below makes it 23:00. Without a value the result is midnight at the field's
                // offset.
                const double timeOfDay = self->Value ? std::fmod(*self->Value + offset, kDayMs) : 0;
                self->Choose(double(day) * kDayMs +
                             (timeOfDay < 0 ? timeOfDay + kDayMs : timeOfDay) - offset);
            }
        });
}

std::string TimeField::Text() const {
    return FormatTime(LocalTimeOf(*Value), TwentyFourHour);
}

std::shared_ptr<package::Flyout> TimeField::MakeFlyout() {
    const auto weak = get_weak<TimeField>();
    // Without a value the flyout starts at 12:00.
    return MakeLiveShared<package::Library, TimeFlyout>(
        get_weak<ui::UIElement>(), Value ? LocalTimeOf(*Value) : TimeOfDay{12, 0}, TwentyFourHour,
        MinuteStep,
        [weak](TimeOfDay time) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // The same day, at the time chosen, by the machine's time zone.
            const auto seconds = time_t(std::floor(self->Value.value_or(0) / 1000));
            std::tm local{};
            // Fills in the local day to keep; without a value that is the local day of the epoch.
            localtime_r(&seconds, &local);
            local.tm_hour = time.hour;
            local.tm_min = time.minute;
            local.tm_sec = 0;
            // The flag just read belongs to the old time. With -1, mktime works out whether
            // daylight saving applies at the new one, and so avoids an hour's shift on a day the
            // clocks change.
            local.tm_isdst = -1;
            self->Choose(double(mktime(&local)) * 1000);
        },
        [weak] {
            // This second callback closes the flyout and leaves the value as it was.
            if (auto self = weak.lock()) {
                self->Close();
            }
        });
}

} // namespace date_picker
