/*
 * Shows a month as a grid of 42 day buttons and reports the day picked through a callback. Two
 * pieces of state drive it: the day the keyboard has reached and the month on show. Keys and the
 * month buttons go through Reach, which updates both and calls Refresh to relabel the same
 * buttons. Day numbers are converted to dates only for labels and month steps. MakeParts has to
 * run before there are buttons to arrange.
 */
#include "CalendarFlyout.h"

#include "Drawing.h"

#include <chrono>

using namespace platform;

namespace date_picker {

namespace {

// Sizes in layout units; DrawBox multiplies them by the scale to get pixels.
constexpr double kPadding = 8;
constexpr double kHeader = 36;
constexpr double kWeekdays = 24;
constexpr double kCell = 36;
constexpr double kRow = 32;

// The count follows the UTC day, as the system clock's epoch does, not the machine's time zone.
int64_t Today() {
    using namespace std::chrono;
    return duration_cast<days>(system_clock::now().time_since_epoch()).count();
}

} // namespace

CalendarFlyout::CalendarFlyout(std::weak_ptr<ui::UIElement> anchor, CalendarSettings settings,
                               std::function<void(int64_t)> chosen)
    : Flyout(std::move(anchor)), settings_(std::move(settings)), chosen_(std::move(chosen)) {
    // The grid starts at the chosen day, or today without one. A start outside the range moves to
    // the bound it passed: with a range of 100 to 200, day 50 becomes 100 and day 250 becomes 200.
    reached_ = settings_.chosen.value_or(Today());
    if (!Allowed(reached_)) {
        reached_ = settings_.earliest && reached_ < *settings_.earliest
                       ? *settings_.earliest
                       : settings_.latest.value_or(reached_);
    }
    month_ = CivilFromDays(reached_);
    // FirstShown relies on month_ being the first of its month.
    month_.day = 1;
}

void CalendarFlyout::MakeParts() {
    // The button callbacks hold a bare this, so the flyout must outlive a click that is still
    // running. PickerField::Close hands its reference to the dispatcher for that reason.
    previous_ = MakeLiveShared<package::Library, package::FlyoutButton>(
        "\u2039", [this] { Reach(DaysFromCivil(AddMonths(CivilFromDays(reached_), -1))); });
    previous_->AutomationName(u"Previous month");
    previous_->FontSize = 20;
    next_ = MakeLiveShared<package::Library, package::FlyoutButton>(
        "\u203a", [this] { Reach(DaysFromCivil(AddMonths(CivilFromDays(reached_), 1))); });
    next_->AutomationName(u"Next month");
    next_->FontSize = 20;
    AppendChild(previous_);
    AppendChild(next_);
    // Six weeks are needed because up to six days can precede the first: 6 + 31 = 37 cells, more
    // than five weeks hold.
    for (int cell = 0; cell < 42; ++cell) {
        auto day = MakeLiveShared<package::Library, package::FlyoutButton>("", [this, cell] {
            // The day is worked out at the click, so one button serves whichever month is on show.
            const int64_t day = FirstShown() + cell;
            if (Allowed(day) && chosen_) {
                chosen_(day);
            }
        });
        AppendChild(day);
        days_.push_back(std::move(day));
    }
    Refresh();
}

int64_t CalendarFlyout::FirstShown() const {
    const int64_t first = DaysFromCivil(month_);
    // Counts the cells before the first of the month. With weeks from Monday (1) and a month
    // starting on Sunday (0), (0 - 1 + 7) % 7 gives 6; adding 7 keeps the remainder from going
    // negative.
    const int back = (Weekday(first) - settings_.firstDayOfWeek + 7) % 7;
    return first - back;
}

bool CalendarFlyout::Allowed(int64_t day) const {
    return (!settings_.earliest || day >= *settings_.earliest) &&
           (!settings_.latest || day <= *settings_.latest);
}

// The range is not applied here: the keyboard may move onto disabled days, and choosing one is
// refused later. The grid changes month only when the day leaves the month on show.
void CalendarFlyout::Reach(int64_t day) {
    reached_ = day;
    const auto date = CivilFromDays(day);
    if (date.year != month_.year || date.month != month_.month) {
        month_ = {date.year, date.month, 1};
    }
    Refresh();
}

void CalendarFlyout::Refresh() {
    const int64_t first = FirstShown();
    for (size_t cell = 0; cell < days_.size(); ++cell) {
        const int64_t day = first + int64_t(cell);
        const auto date = CivilFromDays(day);
        auto& button = *days_[cell];
        button.Label(std::to_string(date.day));
        button.AutomationName(to_hstring(MonthName(date.month) + " " + std::to_string(date.day) +
                                         ", " + std::to_string(date.year)));
        // Comparing months without years is enough, since 42 days cannot reach the same month of
        // another year.
        button.Dim = date.month != month_.month;
        button.Enabled = Allowed(day);
        // An empty optional equals no day, so nothing is marked until a day has been chosen.
        button.Chosen = settings_.chosen == day;
        button.Highlighted = day == reached_;
    }
    InvalidateLayout();
}

// Returns true for the keys it takes, including Enter or Space on a day outside the range, where
// nothing is chosen.
bool CalendarFlyout::OnKey(ui::KeyRoutedEventArgs& args) {
    const auto date = CivilFromDays(reached_);
    switch (args.Key) {
    case ui::VirtualKey::Left:
        Reach(reached_ - 1);
        return true;
    case ui::VirtualKey::Right:
        Reach(reached_ + 1);
        return true;
    case ui::VirtualKey::Up:
        Reach(reached_ - 7);
        return true;
    case ui::VirtualKey::Down:
        Reach(reached_ + 7);
        return true;
    case ui::VirtualKey::PageUp:
        // AddMonths keeps the day within the shorter month: from March 31 this reaches February
        // 28, or 29 in a leap year.
        Reach(DaysFromCivil(AddMonths(date, -1)));
        return true;
    case ui::VirtualKey::PageDown:
        Reach(DaysFromCivil(AddMonths(date, 1)));
        return true;
    case ui::VirtualKey::Home:
        Reach(DaysFromCivil({date.year, date.month, 1}));
        return true;
    case ui::VirtualKey::End:
        Reach(DaysFromCivil({date.year, date.month, DaysInMonth(date.year, date.month)}));
        return true;
    case ui::VirtualKey::Enter:
    case ui::VirtualKey::Space:
        if (Allowed(reached_) && chosen_) {
            chosen_(reached_);
        }
        return true;
    default:
        return false;
    }
}

ui::Size CalendarFlyout::BoxSize() const {
    // With the sizes above this is 268 by 268: 16 + 252 across and 16 + 36 + 24 + 192 down.
    return {2 * kPadding + 7 * kCell, 2 * kPadding + kHeader + kWeekdays + 6 * kRow};
}

void CalendarFlyout::ArrangeBox(ui::Rect box) {
    // Before MakeParts there are no buttons to place.
    if (!previous_) {
        return;
    }
    const double x = box.X + kPadding;
    const double y = box.Y + kPadding;
    previous_->Arrange({x, y + 2, kCell, kHeader - 4});
    next_->Arrange({x + 6 * kCell, y + 2, kCell, kHeader - 4});
    for (size_t cell = 0; cell < days_.size(); ++cell) {
        // Cell 9 is column 2 of row 1, so it sits at x + 74, y + 93. The reduced size, 32 by 30,
        // leaves a gap between neighbours.
        days_[cell]->Arrange({x + double(cell % 7) * kCell + 2,
                              y + kHeader + kWeekdays + double(cell / 7) * kRow + 1, kCell - 4,
                              kRow - 2});
    }
}

void CalendarFlyout::DrawBox(imaging::PixelBuffer& frame, imaging::PixelRect box,
                             imaging::PixelRect clip, double scale) const {
    constexpr ui::Color kText{255, 0x1a, 0x1a, 0x1a};
    // Fractions of a pixel are cut off, not rounded.
    auto pixels = [scale](double units) { return int32_t(units * scale); };
    const int32_t x = box.X + pixels(kPadding);
    const int32_t y = box.Y + pixels(kPadding);
    package::DrawLabel(frame, {x, y, pixels(7 * kCell), pixels(kHeader)}, clip, scale,
                       MonthName(month_.month) + " " + std::to_string(month_.year), kText, 15,
                       package::Place::Centre, 0, ui::text::FontWeight::Bold);
    // The headings wrap with the week: if it starts on Monday (1), column 6 gives (1 + 6) % 7 = 0,
    // Sunday. FirstShown must use the same first day for the columns to agree.
    for (int column = 0; column < 7; ++column) {
        package::DrawLabel(
            frame,
            {x + pixels(column * kCell), y + pixels(kHeader), pixels(kCell), pixels(kWeekdays)},
            clip, scale,
            WeekdayHeading((settings_.firstDayOfWeek + column) % 7, settings_.dayOfWeekFormat),
            {255, 0x60, 0x60, 0x60}, 12, package::Place::Centre);
    }
}

} // namespace date_picker
