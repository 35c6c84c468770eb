/*
 * Looks up types by name through Quillet's metadata provider and uses what comes back: makes
 * objects, reads and writes their members, fills collections and converts text. A lookup goes to
 * the program's own table first and to the other providers when the table has no useful answer, so
 * the names here are picked to end at different places in that chain. Results are checked on the
 * platform objects themselves as well as through the metadata. The running application, reached by
 * TheApp(), is both an object to read members from and the subject of the settings checks.
 */
#include "HostTest.h"
#include "MainPage.h"
#include "metadata/XamlMetaDataProvider.h"
#include "metadata/XamlTypeTable.h"
#include "platform/property_value.h"
#include "platform/react/react_instance_settings.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/controls/tree_view_node.h"
#include "platform/ui/controls/xaml_controls_resources.h"

using namespace platform;
using namespace platform::ui::markup;
using namespace host_test;

namespace {

class MetadataChainTest : public HostTest {
protected:
    // Googletest builds the fixture anew for each test, so no test gets a provider that another
    // has already asked.
    std::shared_ptr<Quillet::XamlMetaDataProvider> provider =
        std::make_shared<Quillet::XamlMetaDataProvider>();
};

TEST_F(MetadataChainTest, MainPageIsALocalCustomTypeThatMakesAMainPage) {
    // The question carries the kind Metadata while the answer calls itself Custom, so the kind is
    // the type's own and not an echo of the question.
    auto type = provider->GetXamlType(TypeName{u"Quillet.MainPage", TypeKind::Metadata});
    ASSERT_TRUE(type);
    EXPECT_EQ(type->UnderlyingType(), (TypeName{u"Quillet.MainPage", TypeKind::Custom}));
    EXPECT_TRUE(type->IsLocalType());
    EXPECT_TRUE(type->IsConstructible());
    EXPECT_EQ(type->BaseType()->FullName(), u"Windows.UI.Xaml.Controls.Page");

    // try_as gives null for an object of another class, so this also proves what ActivateInstance
    // made. The page must have its root view, tied to the application's host, as soon as it is
    // made.
    auto page = try_as<Quillet::MainPage>(type->ActivateInstance());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->RootView());
    EXPECT_EQ(page->RootView()->ComponentName(), u"Quillet");
    EXPECT_EQ(page->RootView()->ReactNativeHost(), TheApp()->Base()->Host());
}

TEST_F(MetadataChainTest, AReturnTypeStubIsAnsweredByTheProviderThatCanBuildIt) {
    auto host = provider->GetXamlType(u"Microsoft.ReactNative.ReactNativeHost");
    ASSERT_TRUE(host);
    // The table lists this name only as a stub. The lookup has to go on past it, and takes another
    // provider's answer because that one is constructible.
    EXPECT_FALSE(host->IsReturnTypeStub()) << "the platform's answer, not the table's stub";
    EXPECT_TRUE(host->IsConstructible());
    EXPECT_TRUE(try_as<react::ReactNativeHost>(host->ActivateInstance()));

    // A stub that no other provider knows stays the table's.
    auto settings = provider->GetXamlType(u"Microsoft.ReactNative.ReactInstanceSettings");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->IsReturnTypeStub());
    EXPECT_EQ(settings->BaseType()->FullName(), u"Object");
}

TEST_F(MetadataChainTest, TypesOnlyOthersKnowResolveThroughTheChain) {
    auto control = provider->GetXamlType(u"Vellum.VellumControl");
    ASSERT_TRUE(control) << "the component library's provider";
    EXPECT_TRUE(control->IsLocalType());
    // An answer that cannot be constructed is still an answer: with no constructible one to be
    // had, the lookup keeps it instead of returning null.
    EXPECT_FALSE(control->IsConstructible());
    EXPECT_EQ(control->BaseType()->FullName(), u"Windows.UI.Xaml.Controls.UserControl");

    EXPECT_TRUE(provider->GetXamlType(u"Windows.UI.Xaml.Controls.ScrollViewer"));
    // Unknown and empty names give null, not an exception.
    EXPECT_FALSE(provider->GetXamlType(u"Nobody.Knows.This"));
    EXPECT_FALSE(provider->GetXamlType(u""));
}

TEST_F(MetadataChainTest, NamesOfEightySixCharactersOrMoreSkipTheTable) {
    const hstring longest =
        u"Windows.Foundation.Collections.IVector`1<Microsoft.ReactNative.IReactPackageProvider>";
    // The name must sit exactly on the limit, so that one more character below makes 86. The index
    // has no range for that length: it would end at index[87], one past the last element.
    ASSERT_EQ(longest.size(), 85u);
    auto vector = provider->GetXamlType(longest);
    ASSERT_TRUE(vector);
    EXPECT_TRUE(vector->IsCollection());
    EXPECT_FALSE(provider->GetXamlType(longest + u"X"));
    EXPECT_FALSE(provider->GetXamlType(hstring(500, u'A')));
}

TEST_F(MetadataChainTest, TheTableIsOrderedByNameLengthWithAnIndexOfEachLength) {
    const auto table = Quillet::TypeTable();
    const auto index = Quillet::TypeTableIndex();
    // Both sizes are asserted, not expected, because the loops below read up to index[86] and
    // would run out of bounds on a shorter index.
    ASSERT_EQ(table.size(), 29u);
    ASSERT_EQ(index.size(), 87u);
    for (size_t length = 0; length <= 85; ++length) {
        // Names of one length fill the half-open range from index[length] to index[length + 1],
        // which is empty when no name has that length. Length 85 ends at index[86], which
        // therefore has to equal the table's size.
        for (auto i = index[length]; i < index[length + 1]; ++i) {
            EXPECT_EQ(table[i].name.size(), length) << i;
        }
    }
    EXPECT_EQ(index[86], 29u);
    EXPECT_EQ(Quillet::MemberTable().size(), 19u);
    // Every entry of the table answers for itself.
    for (auto const& entry : table) {
        auto type = provider->GetXamlType(hstring(entry.name));
        ASSERT_TRUE(type) << to_string(hstring(entry.name));
    }
}

TEST_F(MetadataChainTest, ATypeNobodyHoldsIsBuiltAgain) {
    auto first = provider->GetXamlType(u"Microsoft.UI.Xaml.Controls.TreeViewNode");
    // The second lookup returns the same object because first keeps it alive. Its temporary is
    // gone at the end of the statement, so the reset below drops the last owner.
    EXPECT_EQ(provider->GetXamlType(u"Microsoft.UI.Xaml.Controls.TreeViewNode"), first);
    const std::weak_ptr<IXamlType> weak = first;
    first.reset();
    EXPECT_TRUE(weak.expired()) << "the cache holds types weakly";
    // An expired cache entry must lead to a new type, not to null.
    EXPECT_TRUE(provider->GetXamlType(u"Microsoft.UI.Xaml.Controls.TreeViewNode"));
}

TEST_F(MetadataChainTest, MembersReadAndWriteThePlatformObjects) {
    auto rootViewType = provider->GetXamlType(u"Microsoft.ReactNative.ReactRootView");
    auto rootView = as<react::ReactRootView>(rootViewType->ActivateInstance());
    auto componentName = rootViewType->GetMember(u"ComponentName");
    ASSERT_TRUE(componentName);
    EXPECT_EQ(componentName->Type()->FullName(), u"String");
    // Values cross the metadata boxed. The write is checked on the object itself first, so a
    // getter and setter that agreed only with each other would not pass.
    componentName->SetValue(rootView, box_value(u"Other"));
    EXPECT_EQ(rootView->ComponentName(), u"Other");
    EXPECT_EQ(unbox_value<hstring>(componentName->GetValue(rootView)), u"Other");

    auto nodeType = provider->GetXamlType(u"Microsoft.UI.Xaml.Controls.TreeViewNode");
    auto parent = as<ui::controls::TreeViewNode>(nodeType->ActivateInstance());
    auto child = as<ui::controls::TreeViewNode>(nodeType->ActivateInstance());
    auto children = nodeType->GetMember(u"Children");
    EXPECT_TRUE(children->IsReadOnly());
    EXPECT_THROW(children->SetValue(parent, nullptr), hresult_error);
    // GetValue hands out the live collection: adding to it sets the child's Parent and makes the
    // parent report children. The child of a node without a parent has depth 0, not 1.
    children->Type()->AddToVector(children->GetValue(parent), child);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(unbox_value<int32_t>(nodeType->GetMember(u"Depth")->GetValue(child)), 0);
    EXPECT_TRUE(unbox_value<bool>(nodeType->GetMember(u"HasChildren")->GetValue(parent)));
    EXPECT_TRUE(nodeType->GetMember(u"IsExpanded")->IsDependencyProperty());

    auto resourcesType = provider->GetXamlType(u"Microsoft.UI.Xaml.Controls.XamlControlsResources");
    auto resources = as<ui::controls::XamlControlsResources>(resourcesType->ActivateInstance());
    auto version = resourcesType->GetMember(u"ControlsResourcesVersion");
    // The member's own type turns the text into a boxed enum value, which is what SetValue takes.
    version->SetValue(resources, version->Type()->CreateFromString(u"Version2"));
    EXPECT_EQ(resources->Version(), ui::controls::ControlsResourcesVersion::Version2);
    resourcesType->AddToMap(resources, box_value(u"Accent"), box_value(u"blue"));
    EXPECT_EQ(unbox_value<hstring>(resources->Lookup(box_value(u"Accent"))), u"blue");

    auto applicationType = provider->GetXamlType(u"Microsoft.ReactNative.ReactApplication");
    auto hostMember = applicationType->GetMember(u"Host");
    // The cast gives both sides the same pointer type, so the comparison is of identity: the
    // member returns the application's host itself.
    EXPECT_EQ(hostMember->GetValue(TheApp()),
              std::static_pointer_cast<IInspectable>(TheApp()->Base()->Host()));
    EXPECT_EQ(unbox_value<hstring>(
                  applicationType->GetMember(u"JavaScriptBundleFile")->GetValue(TheApp())),
              u"index.windows");
}

// The shipped application runs its own bundle with every developer-time switch off (each
// is on by the platform's default, and the bundle is "index" by it).
TEST_F(MetadataChainTest, TheApplicationRunsItsBundleWithTheDeveloperSwitchesOff) {
    auto settings = TheApp()->Base()->InstanceSettings();
    EXPECT_EQ(TheApp()->Base()->JavaScriptBundleFile(), u"index.windows");
    EXPECT_FALSE(settings->UseDeveloperSupport());
    EXPECT_FALSE(settings->UseLiveReload());
    EXPECT_FALSE(settings->UseDirectDebugger());

    // Settings nobody has touched are the control: they show that the switches above are off
    // because the application turned them off.
    const react::ReactInstanceSettings defaults;
    EXPECT_NE(defaults.JavaScriptBundleFile(), u"index.windows");
    EXPECT_TRUE(defaults.UseDeveloperSupport());
    EXPECT_TRUE(defaults.UseLiveReload());
    EXPECT_TRUE(defaults.UseDirectDebugger());
}

TEST_F(MetadataChainTest, ResourcesVersionConvertsFromText) {
    auto type = provider->GetXamlType(u"Microsoft.UI.Xaml.Controls.ControlsResourcesVersion");
    ASSERT_TRUE(type);
    using Version = ui::controls::ControlsResourcesVersion;
    // Parts are split at commas and trimmed, and their order matters. A number is combined with
    // what stands before it, so "Version1, 2" gives 1 | 2 = 3, while a name replaces it, so "2,
    // Version1" gives 1.
    const std::pair<hstring, int32_t> converts[] = {
        {u"Version2", 2},    {u"1, 2", 3},         {u"Version1, 2", 3},
        {u"2, Version1", 1}, {u"  Version2  ", 2}, {u"1,2", 3},
    };
    for (auto const& [text, value] : converts) {
        EXPECT_EQ(static_cast<int32_t>(unbox_value<Version>(type->CreateFromString(text))), value)
            << to_string(text);
    }
    // Text without a usable part, or with something left after the digits, is an invalid
    // parameter. Digits too large for 32 bits are out of bounds instead, beginning with
    // 4294967296, which is 2 to the 32nd.
    const std::pair<hstring, hresult> fails[] = {
        {u"abc", hr::invalid_parameter}, {u"", hr::invalid_parameter},
        {u" , ", hr::invalid_parameter}, {u"2x", hr::invalid_parameter},
        {u"4294967296", hr::bounds},     {u"99999999999999999999", hr::bounds},
    };
    for (auto const& [text, code] : fails) {
        try {
            type->CreateFromString(text);
            // Reached only when the conversion returns, so a missing exception fails the case too.
            ADD_FAILURE() << to_string(text) << " converted";
        } catch (hresult_error const& e) {
            EXPECT_EQ(e.code(), code) << to_string(text);
        }
    }
}

TEST_F(MetadataChainTest, TheNamespaceListIsEmpty) {
    EXPECT_TRUE(provider->GetXmlnsDefinitions().empty());
    EXPECT_TRUE(TheApp()->GetXmlnsDefinitions().empty());
}

} // namespace
