/*
 * Holds the static data from which the program's type lookup builds its answers, with the small
 * functions that make objects, fill collections, parse text and read or write properties. A type
 * row refers by position to its base type in the same table and to the start of its run in the
 * member and enumeration tables; a member row refers back to the type of its value. Those
 * positions are named in the enumerations below, so a change in the order of rows must be made
 * there too. Callers reach the tables through the spans at the end.
 */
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

#include <algorithm>

namespace Quillet {

using namespace platform;
using platform::react::ReactApplication;
using platform::react::ReactRootView;
using platform::ui::controls::ControlsResourcesVersion;
using platform::ui::controls::TreeViewNode;
using platform::ui::controls::XamlControlsResources;
using platform::ui::markup::TypeKind;
using Inspectable = std::shared_ptr<IInspectable>;

namespace {

// Indices of the type table.
enum : int32_t {
    // These values must match the order of the rows in typeTable, from 0 for Int32 to 28 for the
    // package provider vector. The assertions after the table check its size and sorting, not this
    // match: with a name out of place, a row would silently get another base type.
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
    // Each start is the number of member rows before it: five for ReactRootView, one for
    // IconSource, five for ReactApplication and seven for TreeViewNode give 5, 6, 11 and 18.
    // XamlUserType reads on from the start while the names have the type's prefix, so a start on
    // another type's row leaves the type without members, and one too far into its own rows drops
    // the earlier ones.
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

// The instance is the dictionary itself. A row with this function makes XamlUserType::IsDictionary
// true, and AddToMap passes its key and value on to it.
void AddToResources(Inspectable const& instance, Inspectable const& key, Inspectable const& value) {
    as<XamlControlsResources>(instance)->Insert(key, value);
}

// Each element type needs its own instantiation, because the instance is cast to the vector of
// exactly that T, and the value to T, before the append. XamlUserType reports a row with such a
// function as a collection.
template <class T>
void AppendTo(Inspectable const& instance, Inspectable const& value) {
    as<IVector<std::shared_ptr<T>>>(instance)->Append(as<T>(value));
}

// Boxes the result as ControlsResourcesVersion and not as a plain number, since the setter of the
// ControlsResourcesVersion member unboxes that type. The text "Version2" stands for 2 and ends as
// the boxed enumeration value 2.
Inspectable VersionFromString(std::u16string_view text) {
    // These pairs repeat the rows of enumValueTable, so a new version has to be added in both
    // places.
    static const std::pair<std::u16string_view, int32_t> values[] = {{u"Version1", 1},
                                                                     {u"Version2", 2}};
    return box_value(static_cast<ControlsResourcesVersion>(EnumFromString(text, values)));
}

// A member of the application's base is reached through the application object too.
std::shared_ptr<ReactApplication> ReactApplicationOf(Inspectable const& instance) {
    // The direct cast comes first; only an instance that isn't a ReactApplication is taken for the
    // program's App, whose base object then does the work.
    if (auto application = try_as<ReactApplication>(instance)) {
        return application;
    }
    return as<App>(instance)->Base();
}

// Upcasts a property's object to the type the getters return. Nothing is boxed, and a null pointer
// stays null.
template <class T>
Inspectable Object(std::shared_ptr<T> const& object) {
    return object;
}

// A null function pointer means that the type lacks that operation, and noEntry that it has no
// such link. For XamlControlsResources the columns give an activator, AddToResources as the
// dictionary function, ResourceDictionaryType as the base and members from 18. Rows flagged
// SystemType need just a name and the flag here, as CreateXamlType makes an XamlSystemBaseType
// from the name alone. A new row goes where the length of its name puts it, and shifts the
// positions of the rows after it.
constexpr TypeEntry typeTable[] = {
    {u"Int32",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Primitive,
     SystemType,
     noEntry},
    {u"String",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Primitive,
     SystemType,
     noEntry},
    {u"Object",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Primitive,
     SystemType,
     noEntry},
    {u"Boolean",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Primitive,
     SystemType,
     noEntry},
    {u"System.Enum",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     ValueTypeType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"System.Delegate",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     ObjectType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"System.ValueType",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     ObjectType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Quillet.MainPage",
     {},
     &MakeMainPage,
     nullptr,
     nullptr,
     nullptr,
     PageType,
     noEntry,
     noEntry,
     TypeKind::Custom,
     LocalType,
     noEntry},
    {u"System.MulticastDelegate",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     DelegateType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Windows.UI.Xaml.Application",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Windows.UI.Xaml.Media.Brush",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Windows.UI.Xaml.Controls.Grid",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Windows.UI.Xaml.Controls.Page",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Windows.UI.Xaml.Controls.Panel",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Windows.UI.Xaml.DependencyObject",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Windows.UI.Xaml.ResourceDictionary",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Microsoft.ReactNative.ReactRootView",
     {},
     &MakeReactRootView,
     nullptr,
     nullptr,
     nullptr,
     GridType,
     ReactRootViewMembers,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Windows.UI.Xaml.Controls.UserControl",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     SystemType,
     noEntry},
    {u"Microsoft.ReactNative.ReactNativeHost",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     ObjectType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     ReturnTypeStub,
     noEntry},
    {u"Microsoft.UI.Xaml.Controls.IconSource",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     DependencyObjectType,
     IconSourceMembers,
     noEntry,
     TypeKind::Metadata,
     Bindable,
     noEntry},
    {u"Microsoft.ReactNative.ReactApplication",
     {},
     &MakeReactApplication,
     nullptr,
     nullptr,
     nullptr,
     ApplicationType,
     ReactApplicationMembers,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Microsoft.ReactNative.JSValueArgWriter",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     MulticastDelegateType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     ReturnTypeStub,
     noEntry},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode",
     {},
     &MakeTreeViewNode,
     nullptr,
     nullptr,
     nullptr,
     DependencyObjectType,
     TreeViewNodeMembers,
     noEntry,
     TypeKind::Metadata,
     Bindable,
     noEntry},
    {u"Microsoft.ReactNative.ReactInstanceSettings",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     ObjectType,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     ReturnTypeStub,
     noEntry},
    {u"Microsoft.ReactNative.IReactPackageProvider",
     {},
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Microsoft.UI.Xaml.Controls.XamlControlsResources",
     {},
     &MakeXamlControlsResources,
     nullptr,
     &AddToResources,
     nullptr,
     ResourceDictionaryType,
     XamlControlsResourcesMembers,
     noEntry,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Microsoft.UI.Xaml.Controls.ControlsResourcesVersion",
     {},
     nullptr,
     nullptr,
     nullptr,
     &VersionFromString,
     EnumType,
     noEntry,
     0,
     TypeKind::Metadata,
     0,
     noEntry},
    {u"Windows.Foundation.Collections.IVector`1<Microsoft.UI.Xaml.Controls.TreeViewNode>",
     {},
     nullptr,
     &AppendTo<TreeViewNode>,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     ReturnTypeStub,
     noEntry},
    {u"Windows.Foundation.Collections.IVector`1<Microsoft.ReactNative.IReactPackageProvider>",
     {},
     nullptr,
     &AppendTo<react::IReactPackageProvider>,
     nullptr,
     nullptr,
     noEntry,
     noEntry,
     noEntry,
     TypeKind::Metadata,
     ReturnTypeStub,
     noEntry},
};

static_assert(std::size(typeTable) == 29);
// The length index gives each length one contiguous range, which exists only if the rows are
// sorted by length. A row in the wrong place would fall outside its range and not be found.
static_assert(std::ranges::is_sorted(typeTable, {},
                                     [](TypeEntry const& entry) { return entry.name.size(); }));
// The length limit keeps lookups inside typeTableIndex. The second condition means that
// XamlUserType::ContentProperty returns null for the types built from this table.
static_assert(std::ranges::all_of(typeTable, [](TypeEntry const& entry) {
    return entry.name.size() <= maxTypeNameLength && entry.contentPropertyName.empty();
}));

// Computed at compile time: index[n] is the first row whose name has at least n characters, so the
// rows of length n end where index[n + 1] begins. Int32 has 5 characters, String and Object 6,
// Boolean 7 and System.Enum 11, which gives index[5] = 0, index[6] = 1, index[7] = 3 and index[8]
// = 4. Length 6 is thus rows 1 and 2, while length 8 is an empty range, as index[9] is 4 too.
constexpr auto typeTableIndex = [] {
    // There are 87 slots, for lengths 0 to 86. The extra one gives length 85 an end, and as no
    // name is that long it holds 29, the number of rows.
    std::array<uint32_t, maxTypeNameLength + 2> index{};
    uint32_t entry = 0;
    for (std::size_t length = 0; length < index.size(); ++length) {
        while (entry < std::size(typeTable) && typeTable[entry].name.size() < length) {
            ++entry;
        }
        index[length] = entry;
    }
    return index;
}();

// A type's rows must stay together, as XamlUserType stops reading at the first name without the
// type's prefix. After the getter and setter come the type of the value, the type that owns the
// member, and the flags for read-only and dependency property. In these rows a null setter goes
// with a true read-only flag. A getter and its setter must agree on how the value travels: plain
// values are boxed, while objects pass as they are.
const MemberEntry memberTable[] = {
    {u"Microsoft.ReactNative.ReactRootView.ComponentName",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->ComponentName());
     },
     [](Inspectable const& i, Inspectable const& v) {
         as<ReactRootView>(i)->ComponentName(unbox_value<hstring>(v));
     },
     StringType, u"Microsoft.ReactNative.ReactRootView", false, false},
    {u"Microsoft.ReactNative.ReactRootView.ReactNativeHost",
     [](Inspectable const& i) -> Inspectable {
         return Object(as<ReactRootView>(i)->ReactNativeHost());
     },
     [](Inspectable const& i, Inspectable const& v) {
         // A value that isn't a ReactNativeHost reaches the property as null, which is what try_as
         // yields for a failed cast.
         as<ReactRootView>(i)->ReactNativeHost(try_as<react::ReactNativeHost>(v));
     },
     ReactNativeHostType, u"Microsoft.ReactNative.ReactRootView", false, false},
    {u"Microsoft.ReactNative.ReactRootView.IsPerspectiveEnabled",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->IsPerspectiveEnabled());
     },
     [](Inspectable const& i, Inspectable const& v) {
         as<ReactRootView>(i)->IsPerspectiveEnabled(unbox_value<bool>(v));
     },
     BooleanType, u"Microsoft.ReactNative.ReactRootView", false, false},
    {u"Microsoft.ReactNative.ReactRootView.InitialProps",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->InitialProps());
     },
     [](Inspectable const& i, Inspectable const& v) {
         // There is nothing to unbox in an empty value, so the property gets a default-constructed
         // writer instead.
         as<ReactRootView>(i)->InitialProps(v ? unbox_value<react::JSValueArgWriter>(v)
                                              : react::JSValueArgWriter());
     },
     JSValueArgWriterType, u"Microsoft.ReactNative.ReactRootView", false, false},
    {u"Microsoft.ReactNative.ReactRootView.ExperimentalUseFabric",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<ReactRootView>(i)->ExperimentalUseFabric());
     },
     [](Inspectable const& i, Inspectable const& v) {
         as<ReactRootView>(i)->ExperimentalUseFabric(unbox_value<bool>(v));
     },
     BooleanType, u"Microsoft.ReactNative.ReactRootView", false, false},
    {u"Microsoft.UI.Xaml.Controls.IconSource.Foreground",
     [](Inspectable const& i) -> Inspectable {
         return Object(as<ui::controls::IconSource>(i)->Foreground());
     },
     [](Inspectable const& i, Inspectable const& v) {
         // As with the host above, a value that isn't a brush sets null.
         as<ui::controls::IconSource>(i)->Foreground(try_as<ui::Brush>(v));
     },
     BrushType, u"Microsoft.UI.Xaml.Controls.IconSource", false, true},
    {u"Microsoft.ReactNative.ReactApplication.UseDeveloperSupport",
     [](Inspectable const& i) -> Inspectable {
         // The instance may be the program's App, so the members of ReactApplication go through
         // ReactApplicationOf instead of a direct cast.
         return box_value(ReactApplicationOf(i)->UseDeveloperSupport());
     },
     [](Inspectable const& i, Inspectable const& v) {
         ReactApplicationOf(i)->UseDeveloperSupport(unbox_value<bool>(v));
     },
     BooleanType, u"Microsoft.ReactNative.ReactApplication", false, false},
    {u"Microsoft.ReactNative.ReactApplication.JavaScriptBundleFile",
     [](Inspectable const& i) -> Inspectable {
         return box_value(ReactApplicationOf(i)->JavaScriptBundleFile());
     },
     [](Inspectable const& i, Inspectable const& v) {
         ReactApplicationOf(i)->JavaScriptBundleFile(unbox_value<hstring>(v));
     },
     StringType, u"Microsoft.ReactNative.ReactApplication", false, false},
    {u"Microsoft.ReactNative.ReactApplication.InstanceSettings",
     [](Inspectable const& i) -> Inspectable {
         return Object(ReactApplicationOf(i)->InstanceSettings());
     },
     [](Inspectable const& i, Inspectable const& v) {
         ReactApplicationOf(i)->InstanceSettings(as<react::ReactInstanceSettings>(v));
     },
     ReactInstanceSettingsType, u"Microsoft.ReactNative.ReactApplication", false, false},
    {u"Microsoft.ReactNative.ReactApplication.Host",
     [](Inspectable const& i) -> Inspectable { return Object(ReactApplicationOf(i)->Host()); },
     nullptr, ReactNativeHostType, u"Microsoft.ReactNative.ReactApplication", true, false},
    {u"Microsoft.ReactNative.ReactApplication.PackageProviders",
     [](Inspectable const& i) -> Inspectable {
         // Read-only applies to the property, not to the vector: items are added through AppendTo
         // in the row of PackageProviderVectorType.
         return Object(ReactApplicationOf(i)->PackageProviders());
     },
     nullptr, PackageProviderVectorType, u"Microsoft.ReactNative.ReactApplication", true, false},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.IsExpanded",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->IsExpanded());
     },
     [](Inspectable const& i, Inspectable const& v) {
         as<TreeViewNode>(i)->IsExpanded(unbox_value<bool>(v));
     },
     BooleanType, u"Microsoft.UI.Xaml.Controls.TreeViewNode", false, true},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.HasUnrealizedChildren",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->HasUnrealizedChildren());
     },
     [](Inspectable const& i, Inspectable const& v) {
         as<TreeViewNode>(i)->HasUnrealizedChildren(unbox_value<bool>(v));
     },
     BooleanType, u"Microsoft.UI.Xaml.Controls.TreeViewNode", false, false},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.Content",
     [](Inspectable const& i) -> Inspectable { return as<TreeViewNode>(i)->Content(); },
     [](Inspectable const& i, Inspectable const& v) { as<TreeViewNode>(i)->Content(v); },
     ObjectType, u"Microsoft.UI.Xaml.Controls.TreeViewNode", false, true},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.Children",
     [](Inspectable const& i) -> Inspectable { return Object(as<TreeViewNode>(i)->Children()); },
     nullptr, TreeViewNodeVectorType, u"Microsoft.UI.Xaml.Controls.TreeViewNode", true, false},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.Depth",
     [](Inspectable const& i) -> Inspectable { return box_value(as<TreeViewNode>(i)->Depth()); },
     nullptr, Int32Type, u"Microsoft.UI.Xaml.Controls.TreeViewNode", true, true},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.HasChildren",
     [](Inspectable const& i) -> Inspectable {
         return box_value(as<TreeViewNode>(i)->HasChildren());
     },
     nullptr, BooleanType, u"Microsoft.UI.Xaml.Controls.TreeViewNode", true, true},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode.Parent",
     [](Inspectable const& i) -> Inspectable { return Object(as<TreeViewNode>(i)->Parent()); },
     nullptr, TreeViewNodeType, u"Microsoft.UI.Xaml.Controls.TreeViewNode", true, false},
    {u"Microsoft.UI.Xaml.Controls.XamlControlsResources.ControlsResourcesVersion",
     [](Inspectable const& i) -> Inspectable {
         // The member is called ControlsResourcesVersion in markup, but the object's own accessor
         // is Version.
         return box_value(as<XamlControlsResources>(i)->Version());
     },
     [](Inspectable const& i, Inspectable const& v) {
         as<XamlControlsResources>(i)->Version(unbox_value<ControlsResourcesVersion>(v));
     },
     ControlsResourcesVersionType, u"Microsoft.UI.Xaml.Controls.XamlControlsResources", false,
     true},
};

// The last start, 18, plus the single XamlControlsResources row. A row added in the middle also
// shifts the starts of the types after it.
static_assert(std::size(memberTable) == 19);

// Positions count here too: the ControlsResourcesVersion type starts at 0, and XamlUserType reads
// on until typeIndex changes, so the values of one type must be adjacent.
constexpr EnumValueEntry enumValueTable[] = {
    {u"Version1", 1, ControlsResourcesVersionType},
    {u"Version2", 2, ControlsResourcesVersionType},
};

} // namespace

// The span refers to a static array, so references to its entries stay valid while the program
// runs.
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
