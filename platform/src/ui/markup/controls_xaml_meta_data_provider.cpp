/*
 * Answers type lookups for a fixed table of control library types. Both overloads end in one exact
 * name search over records that are built once and shared by all instances; an unknown name gives
 * null.
 */
#include "controls_xaml_meta_data_provider.h"

#include "platform/ui/controls/tree_view_node.h"
#include "platform/ui/controls/xaml_controls_resources.h"
#include "platform_xaml_type.h"

namespace platform::ui::markup::detail {

namespace {

// A null activator marks a type that can be looked up but not created from markup.
constexpr PlatformTypeEntry controlsTypes[] = {
    {u"Microsoft.UI.Xaml.Controls.IconSource", {}, nullptr},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode", {}, &MakePlatformObject<controls::TreeViewNode>},
    {u"Microsoft.UI.Xaml.Controls.XamlControlsResources",
     {},
     &MakePlatformObject<controls::XamlControlsResources>},
};

std::vector<std::shared_ptr<IXamlType>> const& ControlsTypes() {
    // Built on the first lookup; the language makes that initialization thread-safe.
    static const auto types = BuildPlatformTypes(controlsTypes);
    return types;
}

} // namespace

std::shared_ptr<IXamlType> ControlsXamlMetaDataProvider::GetXamlType(TypeName const& type) {
    return GetXamlType(type.Name);
}

std::shared_ptr<IXamlType> ControlsXamlMetaDataProvider::GetXamlType(hstring const& fullName) {
    return FindPlatformType(ControlsTypes(), fullName);
}

std::vector<XmlnsDefinition> ControlsXamlMetaDataProvider::GetXmlnsDefinitions() {
    return {};
}

} // namespace platform::ui::markup::detail
