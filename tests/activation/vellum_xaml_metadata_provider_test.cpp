/*
 * Checks the metadata provider of Vellum.dll, which describes the library's control and that
 * control's base itself and gets other types from the platform's provider. Records are compared by
 * pointer to show where an answer came from and whether it was cached. Names that neither side
 * knows give a null type, not an error.
 */
#include "VellumTest.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

using namespace platform;
using namespace platform::ui::markup;
using namespace activation_test;

namespace {

class VellumXamlMetadataProviderTest : public VellumTest {
protected:
    // Activates a provider on each call, so tests about what one provider caches keep the result
    // in a local.
    static std::shared_ptr<IXamlMetadataProvider> Provider() {
        return Activate<IXamlMetadataProvider>(u"Vellum.XamlMetaDataProvider");
    }
};

} // namespace

TEST_F(VellumXamlMetadataProviderTest, ControlIsALocalUserControlMarkupCannotCreate) {
    auto type = Provider()->GetXamlType(u"Vellum.VellumControl");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->FullName(), u"Vellum.VellumControl");
    EXPECT_EQ(type->UnderlyingType(), (TypeName{u"Vellum.VellumControl", TypeKind::Custom}));
    EXPECT_TRUE(type->IsLocalType());
    // Agrees with the control's activation factory, which refuses to make one without arguments as
    // well.
    EXPECT_FALSE(type->IsConstructible());
    EXPECT_EQ(FailureOf([&] { type->ActivateInstance(); }).code, hr::not_implemented);
    EXPECT_FALSE(type->ContentProperty());
    EXPECT_FALSE(type->GetMember(u"Path"));
    EXPECT_FALSE(type->IsCollection() || type->IsDictionary() || type->IsMarkupExtension() ||
                 type->IsBindable() || type->IsReturnTypeStub());

    // The base is the framework's, described by its name alone.
    auto base = type->BaseType();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->UnderlyingType(),
              (TypeName{u"Windows.UI.Xaml.Controls.UserControl", TypeKind::Primitive}));
    EXPECT_FALSE(base->IsLocalType());
    // This record answers for little more than its name, so asking about construction or a further
    // base raises an error. The platform's own record of UserControl would answer both.
    EXPECT_EQ(FailureOf([&] { base->IsConstructible(); }).code, hr::not_implemented);
    EXPECT_EQ(FailureOf([&] { base->BaseType(); }).code, hr::not_implemented);
    EXPECT_EQ(Provider()->GetXamlType(u"Windows.UI.Xaml.Controls.UserControl")->FullName(),
              base->FullName());
}

TEST_F(VellumXamlMetadataProviderTest, AsksReactNativesProviderForAnyOtherName) {
    // Asked directly as the reference: the same pointer from both providers shows that the library
    // hands the platform's record on and does not wrap or copy it.
    auto reactNative = as<IXamlMetadataProvider>(
        activation::GetActivationFactory(u"Microsoft.ReactNative.XamlMetaDataProvider")
            ->ActivateInstance());
    auto provider = Provider();
    for (hstring name : {u"Windows.UI.Xaml.Controls.ScrollViewer",
                         u"Windows.UI.Xaml.Controls.Image", u"Windows.UI.Xaml.FrameworkElement"}) {
        auto type = provider->GetXamlType(name);
        ASSERT_TRUE(type) << to_string(name);
        EXPECT_EQ(type, reactNative->GetXamlType(name)) << to_string(name);
    }
}

TEST_F(VellumXamlMetadataProviderTest, AnswersNoneForANameNoProviderKnows) {
    // Near misses of the two names the library describes itself: wrong case, a trailing space, one
    // letter too many. None may match by prefix or after trimming.
    const hstring names[] = {
        u"",
        u"vellum.vellumcontrol",
        u"Vellum.VellumControl ",
        u"Windows.UI.Xaml.Controls.UserControlX",
        u"Vellum.PDFPageInfo",
        hstring(1000, u'V'),
    };
    auto provider = Provider();
    for (auto const& name : names) {
        EXPECT_FALSE(provider->GetXamlType(name)) << to_string(name);
    }
}

TEST_F(VellumXamlMetadataProviderTest, LooksATypeNameUpByItsName) {
    auto provider = Provider();
    auto byName = provider->GetXamlType(u"Vellum.VellumControl");
    EXPECT_EQ(provider->GetXamlType(TypeName{u"Vellum.VellumControl", TypeKind::Custom}), byName);
    // The kind plays no part in the lookup: asking with Metadata still finds the record whose own
    // kind is Custom.
    EXPECT_EQ(provider->GetXamlType(TypeName{u"Vellum.VellumControl", TypeKind::Metadata}), byName);
    EXPECT_FALSE(provider->GetXamlType(TypeName{}));
}

TEST_F(VellumXamlMetadataProviderTest, CachesTypesOnlyWhileSomeoneHoldsThem) {
    auto provider = Provider();
    auto type = provider->GetXamlType(u"Vellum.VellumControl");
    EXPECT_EQ(provider->GetXamlType(u"Vellum.VellumControl"), type);
    // The base is shared in the same way: looked up by name, it is the very object that type gives
    // as its base.
    EXPECT_EQ(provider->GetXamlType(u"Windows.UI.Xaml.Controls.UserControl"), type->BaseType());

    // A weak pointer watches the record without keeping it alive. It expires while the provider
    // still lives, which shows the provider holds no strong reference, and the lookup after that
    // has to make the record again.
    std::weak_ptr<IXamlType> released = type;
    type.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(provider->GetXamlType(u"Vellum.VellumControl"));
}

TEST_F(VellumXamlMetadataProviderTest, ListsNoNamespaces) {
    EXPECT_TRUE(Provider()->GetXmlnsDefinitions().empty());
}
