// The native side of @react-native-community/progress-view: its Windows view
// "RNCProgressViewWindows", with the props its JavaScript sends.

#include "PackageLibrary.h"
#include "ProgressBar.h"
#include "platform/react/view_kind.h"

using namespace platform;
using namespace platform::react;
using progress_view::ProgressBar;

namespace {

// Registers one view manager whose property list and Apply work as a pair: the list declares each
// key with its type, and Apply matches the same key text to set a field of the ProgressBar. A key
// added to one needs its match in the other.
std::optional<ui::Color> ColorOf(JSValue const& value) {
    // Null, like anything else that is not a number, gives no colour, so sending it clears one set
    // earlier.
    if (value.Type() != JSValueType::Int64 && value.Type() != JSValueType::Double) {
        return std::nullopt;
    }
    // Keeping the low 32 bits lets a signed colour work: -16776961 becomes 0xFF0000FF, split below
    // into 255, 0, 0, 255.
    const auto argb = uint32_t(value.AsInt64());
    return ui::Color{uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

void Apply(IInspectable& view, std::string const& key, JSValue const& value) {
    // Throws std::bad_cast if the view is not a ProgressBar.
    auto& bar = dynamic_cast<ProgressBar&>(view);
    if (key == "progress") {
        const double progress = value.AsDouble();
        // NaN and infinities become 0; finite values are stored unclamped, so 1.5 stays 1.5.
        bar.Progress = std::isfinite(progress) ? progress : 0;
    } else if (key == "isIndeterminate") {
        bar.Indeterminate = value.AsBoolean();
    } else if (key == "progressViewStyle") {
        bar.Square = value.AsString() == "bar";
    } else if (key == "progressTintColor") {
        bar.FillColor = ColorOf(value);
    } else if (key == "trackTintColor") {
        bar.TrackColor = ColorOf(value);
    }
}

} // namespace

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddViewManager(u"RNCProgressViewWindows", [] {
        using Type = ViewManagerPropertyType;
        // Built afresh on each call, so it can be moved into the ViewKind below.
        PropertyList props = CommonViewProps();
        props.insert(props.end(), {{u"progress", Type::Number},
                                   {u"isIndeterminate", Type::Boolean},
                                   {u"progressViewStyle", Type::String},
                                   {u"progressTintColor", Type::Color},
                                   {u"trackTintColor", Type::Color}});
        return MakeLiveShared<package::Library, ViewKindManager>(
            ViewKind{u"RNCProgressViewWindows",
                     [](ReactContext const&) -> std::shared_ptr<IInspectable> {
                         return platform::MakeLiveShared<package::Library, ProgressBar>();
                     },
                     std::move(props),
                     &Apply,
                     {}});
    });
}
