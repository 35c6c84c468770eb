#pragma once
// The box a date or time picker shows in the app ("RNDateTimePickerWindows",
// "RNTimePickerWindows"): its value as text (or a placeholder), opening its flyout on a
// click or, focused, on Enter, Space or Alt+Down. A value chosen there tells the script
// ("topChange" with the new time, in milliseconds since the epoch).

#include "PackageLibrary.h"
#include "platform/react/core/measured_view.h"
#include "platform/react/react_context.h"
#include "platform/ui/control.h"
#include "platform/ui/drawable.h"

#include <memory>
#include <optional>
#include <string>

namespace package {
class Flyout;
}

namespace date_picker {

class PickerField : public platform::ui::Control,
                    public platform::ui::IDrawable,
                    public platform::react::core::IMeasuredView,
                    package::LibraryObject {
public:
    explicit PickerField(platform::react::ReactContext context);
    ~PickerField() override;

    // The value, in milliseconds since the epoch; none shows the placeholder.
    std::optional<double> Value;
    std::string Placeholder;

    bool IsOpen() const { return flyout_ != nullptr; }
    // Its label, else what it shows.
    platform::hstring AccessibleName() const override;
    void Open();
    void Close();

    void Paint(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
               platform::imaging::PixelRect clip, double scale) const override;
    platform::ui::flex::FlexSize
    MeasureContent(double width, platform::ui::flex::MeasureMode widthMode, double height,
                   platform::ui::flex::MeasureMode heightMode) override;

protected:
    // What the box shows for the value.
    virtual std::string Text() const = 0;
    virtual std::shared_ptr<package::Flyout> MakeFlyout() = 0;
    // The value chosen: the script hears of it.
    void Choose(double milliseconds);
    void OnKeyDown(platform::ui::KeyRoutedEventArgs& args) override;

private:
    platform::react::ReactContext context_;
    std::shared_ptr<package::Flyout> flyout_;
};

class DateField final : public PickerField {
public:
    using PickerField::PickerField;

    std::optional<double> Earliest;
    std::optional<double> Latest;
    // How far the script's time zone is ahead of UTC.
    double OffsetSeconds = 0;
    int FirstDayOfWeek = 0;
    std::string DateFormat;
    std::string DayOfWeekFormat;

protected:
    std::string Text() const override;
    std::shared_ptr<package::Flyout> MakeFlyout() override;

private:
    // The day, in the script's time zone, of a time.
    int64_t DayOf(double milliseconds) const;
};

class TimeField final : public PickerField {
public:
    using PickerField::PickerField;

    bool TwentyFourHour = false;
    int MinuteStep = 1;

protected:
    std::string Text() const override;
    std::shared_ptr<package::Flyout> MakeFlyout() override;
};

} // namespace date_picker
