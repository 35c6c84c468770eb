#include "XamlTypeTable.h"

#include "ActivateByClassName.h"
#include "App.h"
#include "EnumFromString.h"
#include "MainPage.h"
#include "platform/property_value.h"
#include "platform/react/react_application.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/controls/icon_source.h"
#include "platform/ui/controls/tree_view_node.h"
#include "platform/ui/controls/xaml_controls_resources.h"
#include "platform/ui/markup/type_table.h"

#include <algorithm>

namespace Quillet {

using namespace platform;
using platform::react::ReactApplication;
using platform::react::ReactRootView;
using platform::ui::controls::ControlsResourcesVersion;
using platform::ui::controls::TreeViewNode;
using platform::ui::controls::XamlControlsResources;
using platform::ui::markup::IndexByNameLength;
using platform::ui::markup::IsOrderedByNameLength;
using platform::ui::markup::TypeKind;
using Inspectable = std::shared_ptr<IInspectable>;

namespace {

// Indices of the type table.
enum : int32_t {
    Int32Type,
    StringType,
    ObjectType,
    BooleanType,
    EnumType,
    DelegateType,
    ValueTypeType,
    MainPageType,
    MulticastDelegateType,
    ApplicationType,
    BrushType,
    GridType,
    PageType,
    PanelType,
    DependencyObjectType,
    ResourceDictionaryType,
    ReactRootViewType,
    UserControlType,
    ReactNativeHostType,
    IconSourceType,
    ReactApplicationType,
    JSValueArgWriterType,
    TreeViewNodeType,
    ReactInstanceSettingsType,
    IReactPackageProviderType,
    XamlControlsResourcesType,
    ControlsResourcesVersionType,
    TreeViewNodeVectorType,
    PackageProviderVectorType,
};

// Indices of the member table where a type's members start.
enum : int32_t {
    ReactRootViewMembers = 0,
    IconSourceMembers = 5,
    ReactApplicationMembers = 6,
    TreeViewNodeMembers = 11,
    XamlControlsResourcesMembers = 18,
};

Inspectable MakeMainPage() {
    return MainPage::Create();
}
Inspectable MakeReactRootView() {
    return ActivateInstance<ReactRootView>(u"Microsoft.ReactNative.ReactRootView");
}
Inspectable MakeReactApplication() {
    return ActivateInstance<ReactApplication>(u"Microsoft.ReactNative.ReactApplication");
}
Inspectable MakeTreeViewNode() {
    return ActivateInstance<TreeViewNode>(u"Microsoft.UI.Xaml.Controls.TreeViewNode");
}
Inspectable MakeXamlControlsResources() {
    return ActivateInstance<XamlControlsResources>(
        u"Microsoft.UI.Xaml.Controls.XamlControlsResources");
}

void AddToResources(Inspectable const& instance, Inspectable const& key, Inspectable const& value) {
    as<XamlControlsResources>(instance)->Insert(key, value);
}

template <class T>
void AppendTo(Inspectable const& instance, Inspectable const& value) {
    as<IVector<std::shared_ptr<T>>>(instance)->Append(as<T>(value));
}

Inspectable VersionFromString(std::u16string_view text) {
    static const std::pair<std::u16string_view, int32_t> values[] = {{u"Version1", 1},
                                                                     {u"Version2", 2}};
    return box_value(static_cast<ControlsResourcesVersion>(EnumFromString(text, values)));
}

// A member of the application's base is reached through the application object too.
std::shared_ptr<ReactApplication> ReactApplicationOf(Inspectable const& instance) {
    if (auto application = try_as<ReactApplication>(instance)) {
        return application;
    }
    return as<App>(instance)->Base();
}

template <class T>
Inspectable Object(std::shared_ptr<T> const& object) {
    return object;
}

constexpr TypeEntry typeTable[] = {
    {.name = u"Int32", .kind = TypeKind::Primitive, .flags = SystemType},
    {.name = u"String", .kind = TypeKind::Primitive, .flags = SystemType},
    {.name = u"Object", .kind = TypeKind::Primitive, .flags = SystemType},
    {.name = u"Boolean", .kind = TypeKind::Primitive, .flags = SystemType},
    {.name = u"System.Enum", .baseTypeIndex = ValueTypeType, .kind = TypeKind::Metadata},
    {.name = u"System.Delegate", .baseTypeIndex = ObjectType, .kind = TypeKind::Metadata},
    {.name = u"System.ValueType", .baseTypeIndex = ObjectType, .kind = TypeKind::Metadata},
    {.name = u"Quillet.MainPage",
     .activator = &MakeMainPage,
     .baseTypeIndex = PageType,
     .kind = TypeKind::Custom,
     .flags = LocalType},
    {.name = u"System.MulticastDelegate",
     .baseTypeIndex = DelegateType,
     .kind = TypeKind::Metadata},
    {.name = u"Windows.UI.Xaml.Application", .kind = TypeKind::Metadata, .flags = SystemType},
    {.name = u"Windows.UI.Xaml.Media.Brush", .kind = TypeKind::Metadata, .flags = SystemType},
    {.name = u"Windows.UI.Xaml.Controls.Grid", .kind = TypeKind::Metadata, .flags = SystemType},
    {.name = u"Windows.UI.Xaml.Controls.Page", .kind = TypeKind::Metadata, .flags = SystemType},
    {.name = u"Windows.UI.Xaml.Controls.Panel", .kind = TypeKind::Metadata, .flags = SystemType},
    {.name = u"Windows.UI.Xaml.DependencyObject", .kind = TypeKind::Metadata, .flags = SystemType},
    {.name = u"Windows.UI.Xaml.ResourceDictionary",
     .kind = TypeKind::Metadata,
     .flags = SystemType},
    {.name = u"Microsoft.ReactNative.ReactRootView",
     .activator = &MakeReactRootView,
     .baseTypeIndex = GridType,
     .firstMemberIndex = ReactRootViewMembers,
     .kind = TypeKind::Metadata},
    {.name = u"Windows.UI.Xaml.Controls.UserControl",
     .kind = TypeKind::Metadata,
     .flags = SystemType},
    {.name = u"Microsoft.ReactNative.ReactNativeHost",
     .baseTypeIndex = ObjectType,
     .kind = TypeKind::Metadata,
     .flags = ReturnTypeStub},
    {.name = u"Microsoft.UI.Xaml.Controls.IconSource",
     .baseTypeIndex = DependencyObjectType,
     .firstMemberIndex = IconSourceMembers,
     .kind = TypeKind::Metadata,
     .flags = Bindable},
    {.name = u"Microsoft.ReactNative.ReactApplication",
     .activator = &MakeReactApplication,
     .baseTypeIndex = ApplicationType,
     .firstMemberIndex = ReactApplicationMembers,
     .kind = TypeKind::Metadata},
    {.name = u"Microsoft.ReactNative.JSValueArgWriter",
     .baseTypeIndex = MulticastDelegateType,
     .kind = TypeKind::Metadata,
     .flags = ReturnTypeStub},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .activator = &MakeTreeViewNode,
     .baseTypeIndex = DependencyObjectType,
     .firstMemberIndex = TreeViewNodeMembers,
     .kind = TypeKind::Metadata,
     .flags = Bindable},
    {.name = u"Microsoft.ReactNative.ReactInstanceSettings",
     .baseTypeIndex = ObjectType,
     .kind = TypeKind::Metadata,
     .flags = ReturnTypeStub},
    {.name = u"Microsoft.ReactNative.IReactPackageProvider", .kind = TypeKind::Metadata},
    {.name = u"Microsoft.UI.Xaml.Controls.XamlControlsResources",
     .activator = &MakeXamlControlsResources,
     .dictionaryAdd = &AddToResources,
     .baseTypeIndex = ResourceDictionaryType,
     .firstMemberIndex = XamlControlsResourcesMembers,
     .kind = TypeKind::Metadata},
    {.name = u"Microsoft.UI.Xaml.Controls.ControlsResourcesVersion",
     .fromString = &VersionFromString,
     .baseTypeIndex = EnumType,
     .firstEnumValueIndex = 0,
     .kind = TypeKind::Metadata},
    {.name = u"Windows.Foundation.Collections.IVector`1<Microsoft.UI.Xaml.Controls.TreeViewNode>",
     .collectionAdd = &AppendTo<TreeViewNode>,
     .kind = TypeKind::Metadata,
     .flags = ReturnTypeStub},
    {.name =
         u"Windows.Foundation.Collections.IVector`1<Microsoft.ReactNative.IReactPackageProvider>",
     .collectionAdd = &AppendTo<react::IReactPackageProvider>,
     .kind = TypeKind::Metadata,
     .flags = ReturnTypeStub},
};

static_assert(std::size(typeTable) == 29);
static_assert(IsOrderedByNameLength<maxTypeNameLength>(typeTable));
static_assert(std::ranges::all_of(typeTable, [](TypeEntry const& entry) {
    return entry.contentPropertyName.empty();
}));
constexpr auto typeTableIndex = IndexByNameLength<maxTypeNameLength>(typeTable);

const MemberEntry memberTable[] = {
    {.name = u"Microsoft.ReactNative.ReactRootView.ComponentName",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->ComponentName());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<ReactRootView>(i)->ComponentName(unbox_value<hstring>(v));
         },
     .typeIndex = StringType,
     .targetTypeName = u"Microsoft.ReactNative.ReactRootView"},
    {.name = u"Microsoft.ReactNative.ReactRootView.ReactNativeHost",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(as<ReactRootView>(i)->ReactNativeHost());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<ReactRootView>(i)->ReactNativeHost(try_as<react::ReactNativeHost>(v));
         },
     .typeIndex = ReactNativeHostType,
     .targetTypeName = u"Microsoft.ReactNative.ReactRootView"},
    {.name = u"Microsoft.ReactNative.ReactRootView.IsPerspectiveEnabled",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->IsPerspectiveEnabled());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<ReactRootView>(i)->IsPerspectiveEnabled(unbox_value<bool>(v));
         },
     .typeIndex = BooleanType,
     .targetTypeName = u"Microsoft.ReactNative.ReactRootView"},
    {.name = u"Microsoft.ReactNative.ReactRootView.InitialProps",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->InitialProps());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<ReactRootView>(i)->InitialProps(v ? unbox_value<react::JSValueArgWriter>(v)
                                                  : react::JSValueArgWriter());
         },
     .typeIndex = JSValueArgWriterType,
     .targetTypeName = u"Microsoft.ReactNative.ReactRootView"},
    {.name = u"Microsoft.ReactNative.ReactRootView.ExperimentalUseFabric",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->ExperimentalUseFabric());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<ReactRootView>(i)->ExperimentalUseFabric(unbox_value<bool>(v));
         },
     .typeIndex = BooleanType,
     .targetTypeName = u"Microsoft.ReactNative.ReactRootView"},
    {.name = u"Microsoft.UI.Xaml.Controls.IconSource.Foreground",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(as<ui::controls::IconSource>(i)->Foreground());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<ui::controls::IconSource>(i)->Foreground(try_as<ui::Brush>(v));
         },
     .typeIndex = BrushType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.IconSource",
     .isDependencyProperty = true},
    {.name = u"Microsoft.ReactNative.ReactApplication.UseDeveloperSupport",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(ReactApplicationOf(i)->UseDeveloperSupport());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             ReactApplicationOf(i)->UseDeveloperSupport(unbox_value<bool>(v));
         },
     .typeIndex = BooleanType,
     .targetTypeName = u"Microsoft.ReactNative.ReactApplication"},
    {.name = u"Microsoft.ReactNative.ReactApplication.JavaScriptBundleFile",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(ReactApplicationOf(i)->JavaScriptBundleFile());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             ReactApplicationOf(i)->JavaScriptBundleFile(unbox_value<hstring>(v));
         },
     .typeIndex = StringType,
     .targetTypeName = u"Microsoft.ReactNative.ReactApplication"},
    {.name = u"Microsoft.ReactNative.ReactApplication.InstanceSettings",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(ReactApplicationOf(i)->InstanceSettings());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             ReactApplicationOf(i)->InstanceSettings(as<react::ReactInstanceSettings>(v));
         },
     .typeIndex = ReactInstanceSettingsType,
     .targetTypeName = u"Microsoft.ReactNative.ReactApplication"},
    {.name = u"Microsoft.ReactNative.ReactApplication.Host",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(ReactApplicationOf(i)->Host());
     },
     .typeIndex = ReactNativeHostType,
     .targetTypeName = u"Microsoft.ReactNative.ReactApplication",
     .isReadOnly = true},
    {.name = u"Microsoft.ReactNative.ReactApplication.PackageProviders",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(ReactApplicationOf(i)->PackageProviders());
     },
     .typeIndex = PackageProviderVectorType,
     .targetTypeName = u"Microsoft.ReactNative.ReactApplication",
     .isReadOnly = true},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.IsExpanded",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->IsExpanded());
     },
     .setter = [](Inspectable const& i,
                  Inspectable const& v) { as<TreeViewNode>(i)->IsExpanded(unbox_value<bool>(v)); },
     .typeIndex = BooleanType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .isDependencyProperty = true},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.HasUnrealizedChildren",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->HasUnrealizedChildren());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<TreeViewNode>(i)->HasUnrealizedChildren(unbox_value<bool>(v));
         },
     .typeIndex = BooleanType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode"},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.Content",
     .getter = [](Inspectable const& i) -> Inspectable { return as<TreeViewNode>(i)->Content(); },
     .setter = [](Inspectable const& i, Inspectable const& v) { as<TreeViewNode>(i)->Content(v); },
     .typeIndex = ObjectType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .isDependencyProperty = true},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.Children",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(as<TreeViewNode>(i)->Children());
     },
     .typeIndex = TreeViewNodeVectorType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .isReadOnly = true},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.Depth",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->Depth());
     },
     .typeIndex = Int32Type,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .isReadOnly = true,
     .isDependencyProperty = true},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.HasChildren",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->HasChildren());
     },
     .typeIndex = BooleanType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .isReadOnly = true,
     .isDependencyProperty = true},
    {.name = u"Microsoft.UI.Xaml.Controls.TreeViewNode.Parent",
     .getter = [](Inspectable const& i) -> Inspectable {
         return Object(as<TreeViewNode>(i)->Parent());
     },
     .typeIndex = TreeViewNodeType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     .isReadOnly = true},
    {.name = u"Microsoft.UI.Xaml.Controls.XamlControlsResources.ControlsResourcesVersion",
     .getter = [](Inspectable const& i) -> Inspectable {
         return box_value(as<XamlControlsResources>(i)->Version());
     },
     .setter =
         [](Inspectable const& i, Inspectable const& v) {
             as<XamlControlsResources>(i)->Version(unbox_value<ControlsResourcesVersion>(v));
         },
     .typeIndex = ControlsResourcesVersionType,
     .targetTypeName = u"Microsoft.UI.Xaml.Controls.XamlControlsResources",
     .isDependencyProperty = true},
};

static_assert(std::size(memberTable) == 19);

constexpr EnumValueEntry enumValueTable[] = {
    {.name = u"Version1", .value = 1, .typeIndex = ControlsResourcesVersionType},
    {.name = u"Version2", .value = 2, .typeIndex = ControlsResourcesVersionType},
};

} // namespace

std::span<TypeEntry const> TypeTable() {
    return typeTable;
}

std::span<uint32_t const> TypeTableIndex() {
    return typeTableIndex;
}

std::span<MemberEntry const> MemberTable() {
    return memberTable;
}

std::span<EnumValueEntry const> EnumValueTable() {
    return enumValueTable;
}

} // namespace Quillet
