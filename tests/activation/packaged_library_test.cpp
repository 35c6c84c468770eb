/*
 * Pins down how a library is found by plain file name in the package folder, shared between
 * callers and unloaded again. Bad names, missing files, files that are no library and libraries
 * without the entry point are told apart by error code.
 */
#include "ActivationTest.h"

using namespace platform;
using namespace platform::activation;
using namespace activation_test;

namespace {

using PackagedLibraryTest = ActivationTest;

} // namespace

TEST_F(PackagedLibraryTest, LoadsALibraryOnceFromThePackageFolder) {
    auto library = PackagedLibrary::Load(u"Vellum.dll");
    EXPECT_EQ(library->Path(), VellumPath());
    EXPECT_TRUE(IsLoaded(VellumPath()));
    EXPECT_EQ(PackagedLibrary::Load(u"Vellum.dll"), library);
}

TEST_F(PackagedLibraryTest, LoadsNothingForANameThatIsNotAPlainFileName) {
    // The second and third lead to the real Vellum.dll. The last is 10 characters, a null and 4
    // more; the explicit length of 15 keeps the part after the null, which code working on C
    // strings would lose.
    const hstring names[] = {
        u"",
        to_hstring(VellumPath().string()),
        u"../" + to_hstring(BinFolder().filename().string()) + u"/Vellum.dll",
        u"./Vellum.dll",
        u"..\\Vellum.dll",
        u"sub\\Vellum.dll",
        u"..",
        hstring(u"Vellum.dll\0.txt", 15),
    };
    for (auto const& name : names) {
        EXPECT_EQ(FailureOf([&] { PackagedLibrary::Load(name); }).code, hr::invalid_name)
            << to_string(name);
        EXPECT_EQ(GetErrorInfo()->code, hr::invalid_name);
    }
    EXPECT_FALSE(IsLoaded(VellumPath()));
}

TEST_F(PackagedLibraryTest, NeverLooksInTheCurrentDirectoryOrOnTheSearchPath) {
    ScopedPackageFolder package;
    const auto workingDirectory = std::filesystem::current_path();
    // Both names below could be found elsewhere: Vellum.dll in what is now the current directory,
    // libc.so.6 through the loader's own search. The package folder has neither.
    std::filesystem::current_path(BinFolder());
    ASSERT_TRUE(std::filesystem::exists("Vellum.dll"));

    for (hstring name : {u"Vellum.dll", u"libc.so.6"}) {
        EXPECT_EQ(FailureOf([&] { PackagedLibrary::Load(name); }),
                  (ErrorInfo{hr::mod_not_found, name}));
    }
    EXPECT_FALSE(IsLoaded(VellumPath()));
    // The working directory belongs to the whole process, so later tests would inherit the change.
    std::filesystem::current_path(workingDirectory);
}

TEST_F(PackagedLibraryTest, RejectsAFileThatIsNoLibrary) {
    ScopedPackageFolder package;
    package.Write("Broken.dll", "not a library");

    EXPECT_EQ(FailureOf([] { PackagedLibrary::Load(u"Broken.dll"); }).code, hr::bad_exe_format);
}

TEST_F(PackagedLibraryTest, RejectsALibraryWithoutDllGetActivationFactory) {
    EXPECT_EQ(FailureOf([] { PackagedLibrary::Load(u"libplatform.so"); }),
              (ErrorInfo{hr::proc_not_found, u"libplatform.so"}));
}

TEST_F(PackagedLibraryTest, UnloadsOnlyALibraryNobodyHoldsAndThatAllowsIt) {
    auto library = PackagedLibrary::Load(u"Vellum.dll");
    auto factory = library->GetActivationFactory(u"Vellum.ReactPackageProvider");
    library.reset();
    FreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(VellumPath())) << "its factory is alive";

    factory.reset();
    // With the factory gone, the test's own pointer is what stands in the way of unloading.
    library = PackagedLibrary::Load(u"Vellum.dll");
    FreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(VellumPath())) << "the test holds it";

    library.reset();
    FreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(VellumPath()));
}
