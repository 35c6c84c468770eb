#pragma once
// The month a date field opens (Flyout.h): the month's name between buttons for the months
// before and after it, the weekdays' headings from the week's first day on, and six weeks
// of days, the chosen one filled with the accent, days outside the month dimmed, days
// outside the allowed range disabled. A click on a day chooses it; the arrows move by a day
// or a week, Page Up and Page Down by a month, Home and End to the month's ends, and Enter
// or Space chooses the day reached.

#include "CivilDate.h"
#include "Flyout.h"

#include <functional>
#include <optional>
#include <vector>

namespace date_picker {

struct CalendarSettings {
    // Days since 1970-01-01.
    std::optional<int64_t> chosen;
    std::optional<int64_t> earliest;
    std::optional<int64_t> latest;
    int firstDayOfWeek = 0; // 0 Sunday
    std::string dayOfWeekFormat;
};

class CalendarFlyout final : public package::Flyout {
public:
    CalendarFlyout(std::weak_ptr<platform::ui::UIElement> anchor, CalendarSettings settings,
                   std::function<void(int64_t day)> chosen);

protected:
    platform::ui::Size BoxSize() const override;
    void ArrangeBox(platform::ui::Rect box) override;
    void DrawBox(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect box,
                 platform::imaging::PixelRect clip, double scale) const override;
    bool OnKey(platform::ui::KeyRoutedEventArgs& args) override;
    void MakeParts() override;

private:
    // The day the grid's first cell shows.
    int64_t FirstShown() const;
    bool Allowed(int64_t day) const;
    void Reach(int64_t day);
    void Refresh();

    CalendarSettings settings_;
    std::function<void(int64_t)> chosen_;
    CivilDate month_;
    int64_t reached_ = 0;
    std::shared_ptr<package::FlyoutButton> previous_;
    std::shared_ptr<package::FlyoutButton> next_;
    std::vector<std::shared_ptr<package::FlyoutButton>> days_;
};

} // namespace date_picker
