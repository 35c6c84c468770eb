/*
 * Checks which classes the activation entry point of Vellum.dll serves and how it refuses other
 * names, both through the platform's loader and by calling the export directly. The export returns
 * a code where the loader raises an hresult_error, and in both cases the thread's error record
 * carries the refused name. Tests of the export keep a VellumExports alive, which holds the
 * library loaded while its function pointers are in use.
 */
#include "IVellumControlFactory.h"
#include "VellumTest.h"
#include "platform/activation/agile_object.h"
#include "platform/react/react_package_provider.h"
#include "platform/ui/markup/xaml_metadata_provider.h"
#include "platform/ui/user_control.h"

#include <functional>

using namespace platform;
using namespace platform::activation;
using namespace activation_test;

namespace {

using VellumEntryPointsTest = VellumTest;

struct ServedClass {
    char16_t const* name;
    // Whether what the factory makes is an instance of the class.
    std::function<bool(std::shared_ptr<IActivationFactory> const&)> makesTheClass;
};

// The control is made through its own factory interface, because its factory refuses
// ActivateInstance. The other two are activated without arguments.
const ServedClass servedClasses[] = {
    {u"Vellum.VellumControl",
     [](auto const& factory) {
         auto control = as<Vellum::IVellumControlFactory>(factory)->CreateInstance({});
         return try_as<ui::UserControl>(control) != nullptr;
     }},
    {u"Vellum.ReactPackageProvider",
     [](auto const& factory) {
         return try_as<react::IReactPackageProvider>(factory->ActivateInstance()) != nullptr;
     }},
    {u"Vellum.XamlMetaDataProvider",
     [](auto const& factory) {
         return try_as<ui::markup::IXamlMetadataProvider>(factory->ActivateInstance()) != nullptr;
     }},
};

} // namespace

TEST_F(VellumEntryPointsTest, ServesItsThreeClassesWithANewFactoryEachTime) {
    for (auto const& served : servedClasses) {
        auto factory = Factory(served.name);
        EXPECT_TRUE(served.makesTheClass(factory)) << to_string(served.name);
        EXPECT_TRUE(try_as<IAgileObject>(factory));
        // The first factory is still held, so a different pointer means a new object and not a
        // reused address.
        EXPECT_NE(Factory(served.name), factory);
    }
}

TEST_F(VellumEntryPointsTest, ControlHasNoParameterlessActivation) {
    auto factory = Factory(u"Vellum.VellumControl");
    EXPECT_EQ(FailureOf([&] { factory->ActivateInstance(); }).code, hr::not_implemented);
}

TEST_F(VellumEntryPointsTest, RefusesEveryOtherNameWithANullFactoryAndTheNameAsErrorMessage) {
    // Names must match whole and in case. The one of length 21 is the 20 characters of a served
    // name plus a null, and Vellum.XamlMetadataProvider has a small d where the served name has a
    // capital.
    const hstring names[] = {
        u"",
        u"vellum.vellumcontrol",
        u"VELLUM.REACTPACKAGEPROVIDER",
        u"Vellum.XamlMetadataProvider",
        u"Vellum.VellumControl ",
        u" Vellum.VellumControl",
        hstring(u"Vellum.VellumControl\0", 21),
        u"Vellum.VellumContro",
        u"Vellum",
        hstring(100000, u'V'),
    };
    VellumExports exports;
    for (auto const& name : names) {
        // Starting with a live factory shows that a refusal clears the out parameter rather than
        // leaving it as it was.
        std::shared_ptr<IActivationFactory> out = Factory(u"Vellum.ReactPackageProvider");
        EXPECT_EQ(
            exports.GetActivationFactory(name.data(), static_cast<uint32_t>(name.size()), &out),
            hr::class_not_available);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::class_not_available, name}));
    }
}

TEST_F(VellumEntryPointsTest, HostSeesTheRefusalAsItsCodeAndTheName) {
    auto library = PackagedLibrary::Load(u"Vellum.dll");
    EXPECT_EQ(FailureOf([&] { library->GetActivationFactory(u"Vellum.App"); }),
              (ErrorInfo{hr::class_not_available, u"Vellum.App"}));
    EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::class_not_available, u"Vellum.App"}));
}

TEST_F(VellumEntryPointsTest, ToleratesANullNameAndRefusesANullOutParameter) {
    VellumExports exports;
    std::shared_ptr<IActivationFactory> out;
    EXPECT_EQ(exports.GetActivationFactory(nullptr, 0, &out), hr::class_not_available);
    // 20 is the full length of a served name, so the null out parameter is the sole reason to
    // refuse.
    EXPECT_EQ(exports.GetActivationFactory(u"Vellum.VellumControl", 20, nullptr), hr::pointer);
}
