/*
 * Checks how a class is activated by name alone: which library is found from its namespace, which
 * error remains when nothing serves it, what is unloaded again, and what happens on a thread
 * without an apartment. The fixture brackets each test with an apartment. Tests that change the
 * package folder or the apartment put it back at their end, since later tests in the process rely
 * on both.
 */
#include "ActivateByClassName.h"
#include "platform/activation/apartment.h"
#include "platform/app/package.h"
#include "platform/error_info.h"
#include "platform/react/react_package_provider.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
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
    // The names cover an unknown namespace, a known one without such a class, a name without a
    // dot, and names holding path separators or a null. The length 28 (6 + 1 + 21) keeps the null
    // and what follows it in the string.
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

// The libraries named after a class's namespaces are tried longest prefix first, each one
// that gives nothing unloaded before the next is tried.
TEST_F(ActivateByClassNameTest, TriesTheLongestNamespaceFirstAndUnloadsEachThatGivesNothing) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "package-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    const fs::path built = app::PackageFolder();
    // Both files are the same library, so Vellum.Extra.dll can be loaded yet has no class of the
    // name asked for below. No file is made for the longest prefix, Vellum.Extra.Missing.
    for (auto name : {"Vellum.dll", "Vellum.Extra.dll"}) {
        fs::copy_file(built / "Vellum.dll", folder / name);
    }
    app::SetPackageFolder(folder);
    const auto isLoaded = [&](const char* name) {
        // RTLD_NOLOAD gives a handle only for a library already loaded, but still adds a
        // reference. Without the dlclose the check itself would keep the library in memory.
        void* handle = dlopen((folder / name).c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle) {
            dlclose(handle);
        }
        return handle != nullptr;
    };

    try {
        Quillet::ObtainActivationFactory(u"Vellum.Extra.Missing.Class");
        ADD_FAILURE() << "activated";
    } catch (hresult_error const& e) {
        EXPECT_EQ(e.code(), hr::class_not_registered);
        const std::string message = to_string(e.message());
        const auto missing = message.find("Vellum.Extra.Missing.dll: ");
        const auto extra = message.find("Vellum.Extra.dll: ");
        const auto vellum = message.find("; Vellum.dll: ");
        EXPECT_NE(missing, std::string::npos) << message;
        EXPECT_LT(missing, extra) << message;
        EXPECT_LT(extra, vellum) << message;
        // npos is the largest size_t, so a missing last entry would pass the comparison above.
        EXPECT_NE(vellum, std::string::npos) << message;
    }
    EXPECT_FALSE(isLoaded("Vellum.Extra.dll"));
    EXPECT_FALSE(isLoaded("Vellum.dll"));

    // The library that serves the class stays loaded.
    EXPECT_TRUE(Quillet::ObtainActivationFactory(u"Vellum.ReactPackageProvider"));
    EXPECT_TRUE(isLoaded("Vellum.dll"));
    EXPECT_FALSE(isLoaded("Vellum.Extra.dll"));
    app::SetPackageFolder(built);
    fs::remove_all(folder);
}

TEST_F(ActivateByClassNameTest, AThreadWithoutAnApartmentJoinsTheMultithreadedOne) {
    // Gives up the fixture's apartment so that the count starts at zero and the new thread finds
    // none to join.
    activation::UninitializeApartment();
    ASSERT_EQ(activation::MtaUsage(), 0u);
    std::thread([] {
        EXPECT_TRUE(
            Quillet::ObtainActivationFactory(u"Microsoft.ReactNative.XamlMetaDataProvider"));
    }).join();
    // The thread is gone but the count stays at 1, so that usage is given back by hand. The
    // apartment is then entered again because TearDown leaves it once more.
    EXPECT_EQ(activation::MtaUsage(), 1u);
    activation::DecrementMtaUsage();
    activation::InitializeApartment();
}

} // namespace
