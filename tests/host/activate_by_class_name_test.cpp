/*
 * Tests how Quillet turns a class name into an activation factory: through a library named after
 * the namespace, with one fixed error when no way works, and from a thread that has entered no
 * apartment. The fixture enters an apartment before each test and leaves it afterwards, so a test
 * that leaves the apartment itself must enter it again before it ends.
 */
#include "ActivateByClassName.h"
#include "platform/activation/apartment.h"
#include "platform/error_info.h"
#include "platform/react/react_package_provider.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace {

class ActivateByClassNameTest : public testing::Test {
protected:
    void SetUp() override { activation::InitializeApartment(); }
    void TearDown() override { activation::UninitializeApartment(); }
};

TEST_F(ActivateByClassNameTest, FindsAnUnregisteredClassInTheLibraryNamedAfterItsNamespace) {
    auto provider =
        Quillet::ActivateInstance<react::IReactPackageProvider>(u"Vellum.ReactPackageProvider");
    EXPECT_TRUE(provider);
    EXPECT_EQ(provider->GetRuntimeClassName(), u"Vellum.ReactPackageProvider");
    // Any thread may use it, so the program keeps it.
    EXPECT_EQ(Quillet::GetActivationFactory(u"Vellum.ReactPackageProvider"),
              Quillet::GetActivationFactory(u"Vellum.ReactPackageProvider"));
}

TEST_F(ActivateByClassNameTest, WhenEveryWayFailsTheSystemsFirstErrorStands) {
    // The last name is built with its length because a bare literal would end at the embedded
    // null: 6 letters, the null, the dot and 20 letters make 28.
    const hstring names[] = {
        u"Nobody.Home.Class",
        u"Vellum.NoSuchClass",
        u"NoDot",
        u"../Vellum.ReactPackageProvider",
        u"sub/Vellum.ReactPackageProvider",
        u"..\\Vellum.ReactPackageProvider",
        u"/usr/lib/libc.so.Class",
        hstring(u"Vellum\0.ReactPackageProvider", 28),
    };
    for (auto const& name : names) {
        try {
            Quillet::ObtainActivationFactory(name);
            ADD_FAILURE() << to_string(name) << " was activated";
        } catch (hresult_error const& e) {
            EXPECT_EQ(e.code(), hr::class_not_registered) << to_string(name);
            EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::class_not_registered, name}))
                << to_string(name);
        }
    }
}

TEST_F(ActivateByClassNameTest, AThreadWithoutAnApartmentJoinsTheMultithreadedOne) {
    activation::UninitializeApartment();
    ASSERT_EQ(activation::MtaUsage(), 0u);
    std::thread([] {
        EXPECT_TRUE(
            Quillet::ObtainActivationFactory(u"Microsoft.ReactNative.XamlMetaDataProvider"));
    }).join();
    // The usage taken for the thread outlives it, so the test gives it back by hand, then enters
    // the apartment again for TearDown to leave.
    EXPECT_EQ(activation::MtaUsage(), 1u);
    activation::DecrementMtaUsage();
    activation::InitializeApartment();
}

} // namespace
