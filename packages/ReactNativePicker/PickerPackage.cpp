// The native side of @react-native-picker/picker on Windows: the "RNCPicker" view, a
// drop-down (DropDown.h), with the props its JavaScript sends.

#include "DropDown.h"
#include "PackageLibrary.h"
#include "platform/react/view_kind.h"

using namespace platform;
using namespace platform::react;
using picker::DropDown;

namespace {

// Sets one prop on the view; null puts the index, enabled and placeholder back to their defaults,
// and an unmatched key changes nothing. A view of another type makes the cast throw.
void Apply(IInspectable& view, std::string const& key, JSValue const& value) {
    auto& dropDown = dynamic_cast<DropDown&>(view);
    if (key == "items") {
        dropDown.SetItems(value);
    } else if (key == "selectedIndex") {
        // Written straight to the field rather than through Choose, so the script gets no
        // topChange for an index it set itself.
        dropDown.Selected = value.Type() == JSValueType::Null ? -1 : int(value.AsInt64());
    } else if (key == "enabled") {
        dropDown.Enabled = value.Type() == JSValueType::Null || value.AsBoolean();
        // The rows of an open list call Choose without looking at Enabled, so the list has to
        // close here.
        if (!dropDown.Enabled) {
            dropDown.Close();
        }
    } else if (key == "placeholder") {
        dropDown.Placeholder = value.Type() == JSValueType::Null ? std::string() : value.AsString();
    }
}

} // namespace

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddViewManager(u"RNCPicker", [] {
        using Type = ViewManagerPropertyType;
        PropertyList props = CommonViewProps();
        // The names have to match the strings Apply compares with.
        props.insert(props.end(), {{u"items", Type::Array},
                                   {u"selectedIndex", Type::Number},
                                   {u"enabled", Type::Boolean},
                                   {u"placeholder", Type::String},
                                   {u"text", Type::String}});
        return MakeLiveShared<package::Library, ViewKindManager>(
            ViewKind{u"RNCPicker",
                     [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                         // The context is what the drop-down later sends its topChange event
                         // through.
                         return MakeLiveShared<package::Library, DropDown>(context);
                     },
                     std::move(props),
                     &Apply,
                     {}});
    });
}
