/*
 * Compares the platform's metadata provider with a table of element types, giving for each its
 * name, its base and whether markup may create it. The main test walks the table and looks each
 * base up again through the same provider, so that equal pointers show one record per type. The
 * others cover names outside the table and the empty namespace list.
 */
#include "ActivationTest.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/ui/image.h"
#include "platform/ui/items_control.h"
#include "platform/ui/markup/xaml_metadata_provider.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/user_control.h"

using namespace platform;
using namespace platform::ui::markup;
using namespace activation_test;

namespace {

class PlatformXamlMetadataProviderTest : public ActivationTest {
protected:
    void SetUp() override {
        // Activation needs the apartment the base fixture initialises, so that goes first.
        ActivationTest::SetUp();
        provider = as<IXamlMetadataProvider>(
            activation::GetActivationFactory(u"Microsoft.ReactNative.XamlMetaDataProvider")
                ->ActivateInstance());
    }

    // Released with the fixture object, which is after TearDown has uninitialised the apartment.
    std::shared_ptr<IXamlMetadataProvider> provider;
};

// Each instantiation has the same signature whatever T is, so the table can store it as a plain
// function pointer.
template <class T>
bool Is(std::shared_ptr<IInspectable> const& instance) {
    return try_as<T>(instance) != nullptr;
}

struct PlatformType {
    char16_t const* name;
    char16_t const* baseName; // null: no base
    // Null for a type markup may not create.
    bool (*isInstance)(std::shared_ptr<IInspectable> const&);
};

// Each base named here has a row of its own, so the chain is checked link by link: StackPanel,
// Panel, FrameworkElement, UIElement, and then none.
const PlatformType platformTypes[] = {
    {u"Windows.UI.Xaml.UIElement", nullptr, nullptr},
    {u"Windows.UI.Xaml.FrameworkElement", u"Windows.UI.Xaml.UIElement", nullptr},
    {u"Windows.UI.Xaml.Controls.Control", u"Windows.UI.Xaml.FrameworkElement", nullptr},
    {u"Windows.UI.Xaml.Controls.UserControl", u"Windows.UI.Xaml.Controls.Control",
     &Is<ui::UserControl>},
    {u"Windows.UI.Xaml.Controls.ItemsControl", u"Windows.UI.Xaml.Controls.Control",
     &Is<ui::ItemsControl>},
    {u"Windows.UI.Xaml.Controls.ScrollViewer", u"Windows.UI.Xaml.Controls.Control",
     &Is<ui::ScrollViewer>},
    {u"Windows.UI.Xaml.Controls.Panel", u"Windows.UI.Xaml.FrameworkElement", nullptr},
    {u"Windows.UI.Xaml.Controls.StackPanel", u"Windows.UI.Xaml.Controls.Panel",
     &Is<ui::StackPanel>},
    {u"Windows.UI.Xaml.Controls.Image", u"Windows.UI.Xaml.FrameworkElement", &Is<ui::Image>},
};

} // namespace

TEST_F(PlatformXamlMetadataProviderTest, DescribesThePlatformsElementTypes) {
    for (auto const& expected : platformTypes) {
        const hstring name = expected.name;
        auto type = provider->GetXamlType(name);
        ASSERT_TRUE(type) << to_string(name);
        EXPECT_EQ(type->UnderlyingType(), (TypeName{name, TypeKind::Metadata}));
        EXPECT_FALSE(type->IsLocalType());
        // Lookup by TypeName has to reach the same object as lookup by string.
        EXPECT_EQ(provider->GetXamlType(TypeName{name, TypeKind::Metadata}), type);

        auto base = type->BaseType();
        // No base counts as an empty name on both sides, so UIElement, with a null baseName,
        // passes when BaseType gives null.
        EXPECT_EQ(base ? base->FullName() : hstring(), expected.baseName ? expected.baseName : u"")
            << to_string(name);
        if (base) {
            EXPECT_EQ(base, provider->GetXamlType(base->FullName()));
        }

        EXPECT_EQ(type->IsConstructible(), expected.isInstance != nullptr) << to_string(name);
        if (expected.isInstance) {
            EXPECT_TRUE(expected.isInstance(type->ActivateInstance())) << to_string(name);
        } else {
            // A type that reports itself as not constructible, such as Panel, must also refuse
            // when asked anyway.
            EXPECT_EQ(FailureOf([&] { type->ActivateInstance(); }).code, hr::not_implemented);
        }
    }
}

TEST_F(PlatformXamlMetadataProviderTest, AnswersNoneForOtherNames) {
    // The third differs from a known name only in case, so matching is case-sensitive. The second
    // is a class of Vellum.dll, which this provider does not describe.
    for (hstring name :
         {u"", u"Vellum.VellumControl", u"windows.ui.xaml.uielement", u"Windows.UI.Xaml.Window"}) {
        EXPECT_FALSE(provider->GetXamlType(name)) << to_string(name);
    }
}

TEST_F(PlatformXamlMetadataProviderTest, ListsNoNamespaces) {
    EXPECT_TRUE(provider->GetXmlnsDefinitions().empty());
}
