#pragma once
// What a time field opens (Flyout.h): the hour, the minute and (on a 12-hour clock) the
// half of the day, each between a button for earlier and one for later, and OK and Cancel.
// Up and Down change the part reached, Left and Right move between parts, Enter is OK;
// minutes go in the field's steps.

#include "Flyout.h"

#include <functional>

namespace date_picker {

struct TimeOfDay {
    int hour = 0;   // 0 to 23
    int minute = 0; // 0 to 59
};

class TimeFlyout final : public package::Flyout {
public:
    TimeFlyout(std::weak_ptr<platform::ui::UIElement> anchor, TimeOfDay time, bool twentyFourHour,
               int minuteStep, std::function<void(TimeOfDay)> chosen,
               std::function<void()> cancelled);

protected:
    platform::ui::Size BoxSize() const override;
    void ArrangeBox(platform::ui::Rect box) override;
    void DrawBox(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect box,
                 platform::imaging::PixelRect clip, double scale) const override;
    bool OnKey(platform::ui::KeyRoutedEventArgs& args) override;
    void MakeParts() override;

private:
    int Parts() const { return twentyFourHour_ ? 2 : 3; }
    // Moves part `part` (0 hour, 1 minute, 2 half of the day) by `steps`.
    void Step(int part, int steps);
    std::string ValueOf(int part) const;

    TimeOfDay time_;
    bool twentyFourHour_;
    int minuteStep_;
    int reached_ = 0;
    std::function<void(TimeOfDay)> chosen_;
    std::function<void()> cancelled_;
    std::vector<std::shared_ptr<package::FlyoutButton>> earlier_;
    std::vector<std::shared_ptr<package::FlyoutButton>> later_;
    std::shared_ptr<package::FlyoutButton> ok_;
    std::shared_ptr<package::FlyoutButton> cancel_;
};

// "14:05" on a 24-hour clock, "2:05 PM" on a 12-hour one.
std::string FormatTime(TimeOfDay time, bool twentyFourHour);

} // namespace date_picker
