/*
 * Answers lookups of XAML types by full name from one fixed table of the platform's types. A row
 * gives a type's name, its base's name and a function that makes an instance, null where markup
 * may not create one. The first lookup turns the table into type records, and both lookups end in
 * a search of those. Bases chain by name: ReactRootView leads to Grid, then Panel,
 * FrameworkElement and UIElement.
 */
#include "xaml_meta_data_provider.h"

#include "platform/react/react_native_host.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/frame.h"
#include "platform/ui/grid.h"
#include "platform/ui/image.h"
#include "platform/ui/items_control.h"
#include "platform/ui/page.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/user_control.h"
#include "ui/markup/platform_xaml_type.h"

namespace platform::react {

using ui::markup::IXamlType;
using ui::markup::detail::MakePlatformObject;
using ui::markup::detail::PlatformTypeEntry;

namespace {

// Every base comes before the types derived from it. Like the framework's, the
// element bases are not for markup to create.
constexpr PlatformTypeEntry platformTypes[] = {
    {u"Windows.UI.Xaml.UIElement", {}, nullptr},
    {u"Windows.UI.Xaml.FrameworkElement", u"Windows.UI.Xaml.UIElement", nullptr},
    {u"Windows.UI.Xaml.Controls.Control", u"Windows.UI.Xaml.FrameworkElement", nullptr},
    {u"Windows.UI.Xaml.Controls.UserControl", u"Windows.UI.Xaml.Controls.Control",
     &MakePlatformObject<ui::UserControl>},
    {u"Windows.UI.Xaml.Controls.Page", u"Windows.UI.Xaml.Controls.UserControl",
     &MakePlatformObject<ui::Page>},
    {u"Windows.UI.Xaml.Controls.Frame", u"Windows.UI.Xaml.Controls.Control",
     &MakePlatformObject<ui::Frame>},
    {u"Windows.UI.Xaml.Controls.ItemsControl", u"Windows.UI.Xaml.Controls.Control",
     &MakePlatformObject<ui::ItemsControl>},
    {u"Windows.UI.Xaml.Controls.ScrollViewer", u"Windows.UI.Xaml.Controls.Control",
     &MakePlatformObject<ui::ScrollViewer>},
    {u"Windows.UI.Xaml.Controls.Panel", u"Windows.UI.Xaml.FrameworkElement", nullptr},
    {u"Windows.UI.Xaml.Controls.StackPanel", u"Windows.UI.Xaml.Controls.Panel",
     &MakePlatformObject<ui::StackPanel>},
    {u"Windows.UI.Xaml.Controls.Grid", u"Windows.UI.Xaml.Controls.Panel",
     &MakePlatformObject<ui::Grid>},
    {u"Windows.UI.Xaml.Controls.Image", u"Windows.UI.Xaml.FrameworkElement",
     &MakePlatformObject<ui::Image>},
    {u"Microsoft.ReactNative.ReactRootView", u"Windows.UI.Xaml.Controls.Grid",
     &MakePlatformObject<ReactRootView>},
    {u"Microsoft.ReactNative.ReactNativeHost", {}, &MakePlatformObject<ReactNativeHost>},
};

// The records are immutable, so every provider shares one set, built on first use.
std::vector<std::shared_ptr<IXamlType>> const& PlatformTypes() {
    // C++ initialises a local static once even when threads race to it, and tries again on the
    // next call if the build throws. The returned reference therefore stays good between calls.
    static const auto types = ui::markup::detail::BuildPlatformTypes(platformTypes);
    return types;
}

} // namespace

// Only the name counts; whatever else the TypeName carries plays no part in the lookup.
std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(ui::markup::TypeName const& type) {
    return GetXamlType(type.Name);
}

// The name includes its namespace, as in Windows.UI.Xaml.Controls.Grid. The set searched holds the
// table's types alone.
std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(hstring const& fullName) {
    return ui::markup::detail::FindPlatformType(PlatformTypes(), fullName);
}

// No XML namespace is mapped here: the caller gets an empty list, not an error.
std::vector<ui::markup::XmlnsDefinition> XamlMetaDataProvider::GetXmlnsDefinitions() {
    return {};
}

} // namespace platform::react
