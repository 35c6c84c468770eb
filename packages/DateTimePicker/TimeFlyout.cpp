/*
 * Lets the user pick a time of day with buttons or keys and hands the result to a callback. One
 * working time, time_, links the paths: buttons and keys change it through Step, DrawBox paints it
 * through ValueOf, and OK or Enter passes it to chosen_, while Cancel, Escape or Tab runs
 * cancelled_ without a time. Parts are numbered from 0, and that number indexes the button lists,
 * the names and reached_. MakeParts has to run before ArrangeBox can place anything.
 */
#include "TimeFlyout.h"

#include "Drawing.h"

#include <cstdio>

using namespace platform;

namespace date_picker {

namespace {

// Sizes in unscaled units. BoxSize, ArrangeBox and DrawBox each add them up on their own, so a
// change to the arrangement has to be made in all three.
constexpr double kPadding = 10;
constexpr double kColumn = 64;
constexpr double kArrow = 30;
constexpr double kValue = 40;
constexpr double kButtons = 36;
constexpr char const* kPartNames[] = {"hour", "minute", "half of the day"};

} // namespace

// On the 12-hour clock hours 0 and 12 both leave a remainder of 0 and show as 12: 0:05 gives
// "12:05 AM", 12:05 gives "12:05 PM" and 13:05 gives "1:05 PM". ValueOf repeats this rule for the
// box.
std::string FormatTime(TimeOfDay time, bool twentyFourHour) {
    char text[16];
    if (twentyFourHour) {
        std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
    } else {
        const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
        std::snprintf(text, sizeof text, "%d:%02d %s", hour, time.minute,
                      time.hour < 12 ? "AM" : "PM");
    }
    return text;
}

TimeFlyout::TimeFlyout(std::weak_ptr<ui::UIElement> anchor, TimeOfDay time, bool twentyFourHour,
                       int minuteStep, std::function<void(TimeOfDay)> chosen,
                       std::function<void()> cancelled)
    : Flyout(std::move(anchor)), time_(time), twentyFourHour_(twentyFourHour),
      minuteStep_(std::clamp(minuteStep, 1, 59)), chosen_(std::move(chosen)),
      cancelled_(std::move(cancelled)) {
    // Rounds down to a multiple of the step, so 14:47 with a step of 15 starts at 14:45. The clamp
    // above keeps the step at 1 or more; a step of 0 would divide by zero here.
    time_.minute -= time_.minute % minuteStep_;
}

void TimeFlyout::MakeParts() {
    for (int part = 0; part < Parts(); ++part) {
        // The part is captured by value because the loop variable is gone by the time a button is
        // pressed.
        auto earlier = MakeLiveShared<package::Library, package::FlyoutButton>(
            "\u2227", [this, part] { Step(part, -1); });
        earlier->AutomationName(to_hstring(std::string("Earlier ") + kPartNames[part]));
        auto later = MakeLiveShared<package::Library, package::FlyoutButton>(
            "\u2228", [this, part] { Step(part, 1); });
        later->AutomationName(to_hstring(std::string("Later ") + kPartNames[part]));
        AppendChild(earlier);
        AppendChild(later);
        earlier_.push_back(std::move(earlier));
        later_.push_back(std::move(later));
    }
    ok_ = MakeLiveShared<package::Library, package::FlyoutButton>("OK", [this] {
        if (chosen_) {
            chosen_(time_);
        }
    });
    cancel_ = MakeLiveShared<package::Library, package::FlyoutButton>("Cancel", [this] {
        if (cancelled_) {
            cancelled_();
        }
    });
    AppendChild(ok_);
    AppendChild(cancel_);
}

void TimeFlyout::Step(int part, int steps) {
    reached_ = part;
    if (part == 0) {
        // Adding 24 brings a negative remainder back into range: 0 - 1 gives -1, which becomes 23.
        time_.hour = ((time_.hour + steps) % 24 + 24) % 24;
    } else if (part == 1) {
        time_.minute = ((time_.minute + steps * minuteStep_) % 60 + 60) % 60;
        // Returns to a multiple of the step when wrapping has left it: with a step of 7, 56 goes
        // to 63, wraps to 3 and becomes 0. The hour is not carried.
        time_.minute -= time_.minute % minuteStep_;
    } else {
        time_.hour = (time_.hour + 12) % 24;
    }
    InvalidateLayout();
}

std::string TimeFlyout::ValueOf(int part) const {
    char text[8];
    if (part == 0) {
        const int hour =
            twentyFourHour_ ? time_.hour : (time_.hour % 12 == 0 ? 12 : time_.hour % 12);
        std::snprintf(text, sizeof text, twentyFourHour_ ? "%02d" : "%d", hour);
    } else if (part == 1) {
        std::snprintf(text, sizeof text, "%02d", time_.minute);
    } else {
        return time_.hour < 12 ? "AM" : "PM";
    }
    return text;
}

bool TimeFlyout::OnKey(ui::KeyRoutedEventArgs& args) {
    switch (args.Key) {
    case ui::VirtualKey::Up:
        Step(reached_, 1);
        return true;
    case ui::VirtualKey::Down:
        Step(reached_, -1);
        return true;
    case ui::VirtualKey::Left:
        // Adding Parts() first keeps the remainder from going negative: from part 0 of 3, (0 + 3 -
        // 1) % 3 is 2.
        reached_ = (reached_ + Parts() - 1) % Parts();
        InvalidateLayout();
        return true;
    case ui::VirtualKey::Right:
        reached_ = (reached_ + 1) % Parts();
        InvalidateLayout();
        return true;
    case ui::VirtualKey::Enter:
        if (chosen_) {
            chosen_(time_);
        }
        return true;
    case ui::VirtualKey::Escape:
    case ui::VirtualKey::Tab:
        if (cancelled_) {
            cancelled_();
        }
        return true;
    default:
        return false;
    }
}

ui::Size TimeFlyout::BoxSize() const {
    // Three columns need 20 + 192 = 212. Two need only 148, so two 80-unit buttons with their gap
    // decide instead, at 188.
    const double width = std::max(2 * kPadding + Parts() * kColumn, 2 * kPadding + 2 * 80.0 + 8);
    return {width, 2 * kPadding + 2 * kArrow + kValue + 8 + kButtons};
}

void TimeFlyout::ArrangeBox(ui::Rect box) {
    // Until MakeParts has filled the button lists, indexing them below would run past their end.
    if (!ok_) {
        return;
    }
    const double columns = Parts() * kColumn;
    const double x = box.X + (box.Width - columns) / 2;
    const double y = box.Y + kPadding;
    for (int part = 0; part < Parts(); ++part) {
        earlier_[size_t(part)]->Arrange({x + part * kColumn + 4, y, kColumn - 8, kArrow});
        later_[size_t(part)]->Arrange(
            {x + part * kColumn + 4, y + kArrow + kValue, kColumn - 8, kArrow});
    }
    const double buttons = y + 2 * kArrow + kValue + 8;
    const double width = (box.Width - 2 * kPadding - 8) / 2;
    ok_->Arrange({box.X + kPadding, buttons, width, kButtons});
    cancel_->Arrange({box.X + kPadding + width + 8, buttons, width, kButtons});
}

void TimeFlyout::DrawBox(imaging::PixelBuffer& frame, imaging::PixelRect box,
                         imaging::PixelRect clip, double scale) const {
    // The box comes in pixels here but in units in ArrangeBox, so each offset is scaled before it
    // is added.
    auto pixels = [scale](double units) { return int32_t(units * scale); };
    const double columns = Parts() * kColumn;
    const int32_t x = box.X + int32_t((box.Width - columns * scale) / 2);
    const int32_t y = box.Y + pixels(kPadding + kArrow);
    for (int part = 0; part < Parts(); ++part) {
        const imaging::PixelRect cell{x + pixels(part * kColumn + 4), y, pixels(kColumn - 8),
                                      pixels(kValue)};
        if (part == reached_) {
            package::DrawBox(frame, cell, clip, scale, {255, 0xe5, 0xf1, 0xfb},
                             {255, 0x00, 0x78, 0xd4}, 1, 4);
        }
        package::DrawLabel(frame, cell, clip, scale, ValueOf(part), {255, 0x1a, 0x1a, 0x1a}, 18,
                           package::Place::Centre);
    }
}

} // namespace date_picker
