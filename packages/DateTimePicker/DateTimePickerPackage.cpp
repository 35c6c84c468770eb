// The native side of @react-native-community/datetimepicker on Windows: the date view
// "RNDateTimePickerWindows" and the time view "RNTimePickerWindows" (PickerField.h), with
// the props their JavaScript sends.

#include "PackageLibrary.h"
#include "PickerField.h"
#include "platform/react/view_kind.h"

#include <cmath>

using namespace platform;
using namespace platform::react;
using date_picker::DateField;
using date_picker::TimeField;

namespace {

// Null and non-finite numbers both become an empty optional, which clears the property. The fields
// later convert these values to integers, which needs a finite number.
std::optional<double> Milliseconds(JSValue const& value) {
    if (value.Type() == JSValueType::Null) {
        return std::nullopt;
    }
    const double ms = value.AsDouble();
    return std::isfinite(ms) ? std::optional(ms) : std::nullopt;
}

// Null becomes an empty string. For the date format that means the short date, and for weekday
// headings two letters.
std::string Text(JSValue const& value) {
    return value.Type() == JSValueType::Null ? std::string() : value.AsString();
}

// Stores one property on the field; a key not listed here is ignored. The keys must be spelled as
// RegisterPackage declares them.
void ApplyDate(IInspectable& view, std::string const& key, JSValue const& value) {
    // The cast to a reference throws std::bad_cast if the view is not a DateField, so this
    // function must be paired with the manager that creates one.
    auto& field = dynamic_cast<DateField&>(view);
    if (key == "selectedDate") {
        field.Value = Milliseconds(value);
    } else if (key == "minDate") {
        field.Earliest = Milliseconds(value);
    } else if (key == "maxDate") {
        field.Latest = Milliseconds(value);
    } else if (key == "timeZoneOffsetInSeconds") {
        // The helper serves here just to read a finite number; the value stays in seconds, and
        // null means no offset.
        field.OffsetSeconds = Milliseconds(value).value_or(0);
    } else if (key == "firstDayOfWeek") {
        // Stored as it comes; DateField::MakeFlyout clamps it to 0 to 6 when the calendar opens.
        field.FirstDayOfWeek = int(value.AsInt64());
    } else if (key == "dateFormat") {
        field.DateFormat = Text(value);
    } else if (key == "dayOfWeekFormat") {
        field.DayOfWeekFormat = Text(value);
    } else if (key == "placeholderText") {
        field.Placeholder = Text(value);
    }
}

void ApplyTime(IInspectable& view, std::string const& key, JSValue const& value) {
    auto& field = dynamic_cast<TimeField&>(view);
    if (key == "selectedTime") {
        field.Value = Milliseconds(value);
    } else if (key == "is24Hour") {
        field.TwentyFourHour = value.AsBoolean();
    } else if (key == "minuteInterval") {
        // The step is at least one minute: null, 0 and negative numbers all become 1.
        field.MinuteStep =
            value.Type() == JSValueType::Null ? 1 : std::max(1, int(value.AsInt64()));
    }
}

// Builds the view manager for one kind of field. Field decides which view is created, and apply
// must cast to that same type, which the compiler does not check.
template <typename Field>
std::shared_ptr<IViewManager> Manager(char16_t const* name, PropertyList extra,
                                      void (*apply)(IInspectable&, std::string const&,
                                                    JSValue const&)) {
    // The properties common to views come first and the field's own are appended, so both sets are
    // declared to the script side.
    PropertyList props = CommonViewProps();
    props.insert(props.end(), extra.begin(), extra.end());
    return MakeLiveShared<package::Library, ViewKindManager>(
        ViewKind{name,
                 [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                     // Field is known at compile time, so the lambda captures nothing; each call
                     // makes a new view.
                     return MakeLiveShared<package::Library, Field>(context);
                 },
                 std::move(props),
                 apply,
                 {}});
}

} // namespace

// Registers a factory for each of the two views. The name passed to AddViewManager is repeated
// inside the manager and the two must stay equal, since the script side asks for views by it.
void package::RegisterPackage(IReactPackageBuilder& builder) {
    using Type = ViewManagerPropertyType;
    builder.AddViewManager(u"RNDateTimePickerWindows", [] {
        return Manager<DateField>(u"RNDateTimePickerWindows",
                                  {{u"selectedDate", Type::Number},
                                   {u"minDate", Type::Number},
                                   {u"maxDate", Type::Number},
                                   {u"timeZoneOffsetInSeconds", Type::Number},
                                   {u"firstDayOfWeek", Type::Number},
                                   {u"dateFormat", Type::String},
                                   {u"dayOfWeekFormat", Type::String},
                                   {u"placeholderText", Type::String}},
                                  &ApplyDate);
    });
    // Declares no offset property: the time field reads and writes times in the machine's own time
    // zone.
    builder.AddViewManager(u"RNTimePickerWindows", [] {
        return Manager<TimeField>(u"RNTimePickerWindows",
                                  {{u"selectedTime", Type::Number},
                                   {u"is24Hour", Type::Boolean},
                                   {u"minuteInterval", Type::Number}},
                                  &ApplyTime);
    });
}
