/*
 * Runs the package provider of Vellum.dll against a RecordingPackageBuilder in the host's place.
 * CreatePackage registers a delegate with the builder, and calling that delegate makes the view
 * manager.
 */
#include "RecordingPackageBuilder.h"
#include "VellumTest.h"
#include "platform/react/react_package_provider.h"

using namespace platform;
using namespace platform::react;
using namespace activation_test;

namespace {

using VellumPackageProviderTest = VellumTest;

} // namespace

TEST_F(VellumPackageProviderTest, RegistersOneViewManagerWhoseDelegateMakesANewOneEachTime) {
    RecordingPackageBuilder builder;
    Activate<IReactPackageProvider>(u"Vellum.ReactPackageProvider")->CreatePackage(builder);

    ASSERT_EQ(builder.viewManagers.size(), 1u);
    EXPECT_TRUE(builder.modules.empty());
    auto const& [name, provide] = builder.viewManagers.front();
    EXPECT_EQ(name, u"VellumViewManager");

    auto first = provide();
    auto second = provide();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), u"Vellum");
    auto withContext = as<IViewManagerWithReactContext>(first);
    // Nothing has set a context on the new view manager yet, so it reports none.
    EXPECT_FALSE(withContext->ReactContext());
}

TEST_F(VellumPackageProviderTest, EachActivationIsASeparateProvider) {
    auto factory = Factory(u"Vellum.ReactPackageProvider");
    // Both temporaries live until the comparison is over, so the second cannot reuse the first
    // one's address.
    EXPECT_NE(factory->ActivateInstance(), factory->ActivateInstance());
}

TEST_F(VellumPackageProviderTest, RaisesTheBuildersFailure) {
    RecordingPackageBuilder builder;
    // AddViewManager throws this before it records anything. The code and message have to come
    // through CreatePackage unchanged, and the list stays empty.
    builder.failure = hresult_error(hr::illegal_method_call, u"the host is already running");
    auto provider = Activate<IReactPackageProvider>(u"Vellum.ReactPackageProvider");

    EXPECT_EQ(FailureOf([&] { provider->CreatePackage(builder); }),
              (ErrorInfo{hr::illegal_method_call, u"the host is already running"}));
    EXPECT_TRUE(builder.viewManagers.empty());
}
