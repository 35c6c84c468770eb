/*
 * Checks how a class name leads to an activation factory: through the calling thread's apartment,
 * the platform's own classes and the package's activation.manifest. The fixture enters an
 * apartment before a test and leaves it after, so a test that leaves it early must enter again
 * before it ends. Tests with a package of their own make a ScopedPackageFolder current, which puts
 * the previous folder back when it goes. FailureOf turns the raised error into a code and message
 * to compare, and IsLoaded shows whether a refusal came before any loading.
 */
#include "ActivationTest.h"
#include "platform/activation/agile_object.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/react/react_package_provider.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::activation;
using namespace activation_test;

namespace {

using GetActivationFactoryTest = ActivationTest;

// The platform supplies this class itself, so the apartment tests can ask for it without a
// manifest.
constexpr char16_t platformProviderClass[] = u"Microsoft.ReactNative.XamlMetaDataProvider";

} // namespace

TEST_F(GetActivationFactoryTest, AnswersNotInitialisedOnAThreadOutsideEveryApartment) {
    // The fixture's apartment would put every thread in the multithreaded apartment.
    UninitializeApartment();
    // A use still counted here would take the new thread in, and the expected failure would not
    // come.
    ASSERT_EQ(MtaUsage(), 0u);
    std::thread([] {
        EXPECT_EQ(FailureOf([] { GetActivationFactory(platformProviderClass); }).code,
                  hr::not_initialized);
        // The failure is left as error information besides being thrown, and is read on the thread
        // where it arose.
        EXPECT_EQ(GetErrorInfo()->code, hr::not_initialized);

        // Success and then failure on one thread show that the lookup depends on the apartment at
        // the time of the call, not on an earlier success.
        InitializeApartment();
        EXPECT_TRUE(GetActivationFactory(platformProviderClass));
        UninitializeApartment();
        EXPECT_EQ(FailureOf([] { GetActivationFactory(platformProviderClass); }).code,
                  hr::not_initialized);
    }).join();
    // TearDown leaves the apartment once more, so the call that left it above has to be balanced.
    InitializeApartment();
}

TEST_F(GetActivationFactoryTest, TheMultithreadedApartmentTakesInThreadsWithoutOneOfTheirOwn) {
    UninitializeApartment();
    // Holds the multithreaded apartment open though no thread has initialised one. The join comes
    // before the decrement, so the first lookup runs while it is held.
    IncrementMtaUsage();
    std::thread([] { EXPECT_TRUE(GetActivationFactory(platformProviderClass)); }).join();
    DecrementMtaUsage();
    std::thread([] {
        EXPECT_EQ(FailureOf([] { GetActivationFactory(platformProviderClass); }).code,
                  hr::not_initialized);
    }).join();
    // The count is back at zero, and one decrement too many is an error rather than a wrap below
    // zero.
    EXPECT_EQ(FailureOf([] { DecrementMtaUsage(); }).code, hr::not_initialized);
    InitializeApartment();
}

TEST_F(GetActivationFactoryTest, GivesThePlatformsOwnClassesWithFactoriesAnyThreadMayUse) {
    auto factory = GetActivationFactory(platformProviderClass);
    // Only the factory is asked for IAgileObject; the instance is checked just for its interface.
    EXPECT_TRUE(try_as<IAgileObject>(factory));
    EXPECT_TRUE(try_as<ui::markup::IXamlMetadataProvider>(factory->ActivateInstance()));
}

TEST_F(GetActivationFactoryTest, GivesAClassTheManifestListsFromItsLibrary) {
    // The manifest below also covers what the parser must skip: a comment, a blank line, leading
    // spaces and a carriage return before the newline.
    ScopedPackageFolder package;
    package.CopyVellum();
    package.Write("activation.manifest", "# class                     library\n"
                                         "\n"
                                         "   Vellum.ReactPackageProvider   Vellum.dll\r\n");

    auto provider = GetActivationFactory(u"Vellum.ReactPackageProvider")->ActivateInstance();
    EXPECT_TRUE(try_as<react::IReactPackageProvider>(provider));
    // Asks for the package's copy by its full path, so the one in the tests' own folder would not
    // satisfy it. The provider is still held here, which keeps the library in use.
    EXPECT_TRUE(IsLoaded(package.Path() / "Vellum.dll"));
}

TEST_F(GetActivationFactoryTest, DoesNotKnowAClassNobodyRegistered) {
    ScopedPackageFolder package;
    package.CopyVellum();
    package.Write("activation.manifest", "Vellum.ReactPackageProvider Vellum.dll\n");

    // Near misses of the listed name, with a trailing space or a path in front, show that names
    // must match exactly. The "#" must not match as a comment marker either.
    for (hstring name : {u"Vellum.VellumControl", u"Vellum.ReactPackageProvider ",
                         u"../Vellum.ReactPackageProvider", u"", u"#"}) {
        // The message is the name asked for, except that an empty name gets the code's standard
        // message.
        EXPECT_EQ(FailureOf([&] { GetActivationFactory(name); }),
                  (ErrorInfo{hr::class_not_registered,
                             name.empty() ? standard_message(hr::class_not_registered) : name}))
            << to_string(name);
        EXPECT_EQ(GetErrorInfo()->code, hr::class_not_registered);
    }
    EXPECT_FALSE(IsLoaded(VellumPath()));
}

TEST_F(GetActivationFactoryTest, WithoutAManifestOnlyThePlatformsClassesAreRegistered) {
    ScopedPackageFolder package;
    package.CopyVellum();

    // A missing manifest counts as an empty list, not as a file error, and the Vellum.dll lying in
    // the folder is not searched for the class.
    EXPECT_EQ(FailureOf([] { GetActivationFactory(u"Vellum.ReactPackageProvider"); }).code,
              hr::class_not_registered);
    EXPECT_TRUE(GetActivationFactory(platformProviderClass));
}

TEST_F(GetActivationFactoryTest, RejectsAManifestLineThatIsNotAClassAndALibrary) {
    for (std::string line :
         {"Vellum.ReactPackageProvider", "Vellum.ReactPackageProvider Vellum.dll extra"}) {
        ScopedPackageFolder package;
        package.Write("activation.manifest", "# classes\n" + line + "\n");

        const auto failure =
            FailureOf([] { GetActivationFactory(u"Vellum.ReactPackageProvider"); });
        EXPECT_EQ(failure.code, hr::invalid_data) << line;
        EXPECT_EQ(failure.message,
                  u"activation.manifest line 2: expected a class name and a library file");
    }
}

// A manifest that is not a file of the package is refused at once with the reason, and
// never read: a FIFO would block the reader, a huge sparse file cost its size in memory.
TEST_F(GetActivationFactoryTest, RefusesAManifestThatIsNotAFileOfThePackage) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(fs::path const&)> make;
        hresult code;
        std::u16string message;
    };
    // The link's target holds a valid entry, so its place outside the folder is the only ground
    // for refusal.
    const fs::path outside = fs::temp_directory_path() / "activation-manifest-outside";
    std::ofstream(outside) << "Vellum.ReactPackageProvider Vellum.dll\n";
    const std::vector<Case> cases{
        {"a directory", [](fs::path const& path) { fs::create_directory(path); }, hr::invalid_data,
         u"activation.manifest is not a regular file"},
        {"a FIFO", [](fs::path const& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         hr::invalid_data, u"activation.manifest is not a regular file"},
        {"a 2 GB sparse file",
         [](fs::path const& path) {
             std::ofstream(path).close();
             // The file gets a length of 2147483648 bytes, 2048 times the limit, with next to no
             // disk space used. The cast comes before the shift because 2 << 30 overflows an int.
             fs::resize_file(path, uint64_t(2) << 30);
         },
         hr::invalid_data,
         u"activation.manifest is larger than 1048576 bytes, more than such a file can be"},
        {"a link to a file outside the folder",
         [&](fs::path const& path) { fs::create_symlink(outside, path); }, hr::access_denied,
         u"activation.manifest leads outside the application folder"},
    };
    for (auto const& each : cases) {
        // A new folder for each case, since they all create the same name.
        ScopedPackageFolder package;
        package.CopyVellum();
        each.make(package.Path() / "activation.manifest");

        const auto failure =
            FailureOf([] { GetActivationFactory(u"Vellum.ReactPackageProvider"); });
        EXPECT_EQ(failure.code, each.code) << each.what;
        EXPECT_EQ(failure.message, each.message) << each.what;
        EXPECT_FALSE(IsLoaded(package.Path() / "Vellum.dll")) << each.what;
    }
    fs::remove(outside);
}

TEST_F(GetActivationFactoryTest, LoadsNothingForAListedLibraryOutsideThePackageFolder) {
    ScopedPackageFolder package;
    // This relative path leads to a library that exists, so the refusal cannot be put down to a
    // missing file.
    const auto outside = std::filesystem::relative(VellumPath(), package.Path()).string();
    package.Write("activation.manifest", "Vellum.A " + outside + "\n" +
                                             "Vellum.B ../Vellum.dll\n"
                                             "Vellum.C sub\\Vellum.dll\n"
                                             "Vellum.D " +
                                             VellumPath().string() + "\n");

    for (hstring name : {u"Vellum.A", u"Vellum.B", u"Vellum.C", u"Vellum.D"}) {
        // The code is invalid_name, not class_not_registered: the class is listed, and it is the
        // library's name that is refused, whether it climbs out, uses a backslash or is absolute.
        EXPECT_EQ(FailureOf([&] { GetActivationFactory(name); }).code, hr::invalid_name)
            << to_string(name);
    }
    EXPECT_FALSE(IsLoaded(VellumPath()));
}
