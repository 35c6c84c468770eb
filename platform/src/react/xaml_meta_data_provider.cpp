#include "xaml_meta_data_provider.h"

#include "../ui/markup/platform_xaml_type.h"
#include "platform/ui/image.h"
#include "platform/ui/items_control.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/user_control.h"

#include <string_view>

namespace platform::react {

using ui::markup::IXamlType;
using ui::markup::detail::PlatformXamlType;

namespace {

template <class T>
std::shared_ptr<IInspectable> Make() {
    return std::make_shared<T>();
}

struct PlatformType {
    std::u16string_view name;
    std::u16string_view baseName;
    PlatformXamlType::Activator activator;
};

// Every base comes before the types derived from it. Like the framework's, the
// element bases are not for markup to create.
constexpr PlatformType platformTypes[] = {
    {u"Windows.UI.Xaml.UIElement", {}, nullptr},
    {u"Windows.UI.Xaml.FrameworkElement", u"Windows.UI.Xaml.UIElement", nullptr},
    {u"Windows.UI.Xaml.Controls.Control", u"Windows.UI.Xaml.FrameworkElement", nullptr},
    {u"Windows.UI.Xaml.Controls.UserControl", u"Windows.UI.Xaml.Controls.Control",
     &Make<ui::UserControl>},
    {u"Windows.UI.Xaml.Controls.ItemsControl", u"Windows.UI.Xaml.Controls.Control",
     &Make<ui::ItemsControl>},
    {u"Windows.UI.Xaml.Controls.ScrollViewer", u"Windows.UI.Xaml.Controls.Control",
     &Make<ui::ScrollViewer>},
    {u"Windows.UI.Xaml.Controls.Panel", u"Windows.UI.Xaml.FrameworkElement", nullptr},
    {u"Windows.UI.Xaml.Controls.StackPanel", u"Windows.UI.Xaml.Controls.Panel",
     &Make<ui::StackPanel>},
    {u"Windows.UI.Xaml.Controls.Image", u"Windows.UI.Xaml.FrameworkElement", &Make<ui::Image>},
};

std::shared_ptr<IXamlType> Find(std::vector<std::shared_ptr<IXamlType>> const& types,
                                std::u16string_view fullName) {
    for (auto const& type : types) {
        if (type->FullName() == fullName) {
            return type;
        }
    }
    return nullptr;
}

// The records are immutable, so every provider shares one set, built on first use.
std::vector<std::shared_ptr<IXamlType>> const& PlatformTypes() {
    static const auto types = [] {
        std::vector<std::shared_ptr<IXamlType>> built;
        for (auto const& type : platformTypes) {
            built.push_back(std::make_shared<PlatformXamlType>(
                hstring(type.name), Find(built, type.baseName), type.activator));
        }
        return built;
    }();
    return types;
}

} // namespace

std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(ui::markup::TypeName const& type) {
    return GetXamlType(type.Name);
}

std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(hstring const& fullName) {
    if (fullName.empty()) {
        return nullptr;
    }
    return Find(PlatformTypes(), fullName);
}

std::vector<ui::markup::XmlnsDefinition> XamlMetaDataProvider::GetXmlnsDefinitions() {
    return {};
}

} // namespace platform::react
