// The application's folders under the XDG base directories, and the user's.

#include "platform/app/package.h"
#include "platform/storage/application_data.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

using namespace platform;
using namespace platform::storage;

namespace {

// The package folder and the environment belong to the whole process, so SetUp saves both before
// pointing them into a temporary tree, and TearDown puts them back for the tests that follow.
class ApplicationDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("quillet-xdg-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "app" / "bin");
        saved = app::PackageFolder();
        app::SetPackageFolder(root / "app" / "bin");
        // Values are saved in the order of kVariables, since TearDown pairs the two lists by
        // index. An unset variable is kept as nullopt, which differs from one set to an empty
        // string.
        for (auto const* name : kVariables) {
            const char* value = std::getenv(name);
            savedVariables.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        // These folders are named but not created here: a test that needs one on disk creates it,
        // or relies on the code it calls to do so.
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
    }
    void TearDown() override {
        app::SetPackageFolder(saved);
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (savedVariables[i]) {
                setenv(kVariables[i], savedVariables[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        std::filesystem::remove_all(root);
    }

    static constexpr char const* kVariables[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME",
                                                 "XDG_CONFIG_HOME", "HOME"};
    std::filesystem::path root;
    std::filesystem::path saved;
    std::vector<std::optional<std::string>> savedVariables;
};

TEST_F(ApplicationDataTest, EachPackageFolderHasFoldersOfItsOwnForItsUserOnly) {
    const std::string id = ApplicationId();
    // Both package folders used here end in "bin", so the eight characters after "bin-" are what
    // must tell the two copies apart.
    EXPECT_TRUE(id.starts_with("bin-")) << id;
    EXPECT_EQ(id.size(), 12u);
    EXPECT_EQ(LocalFolder(), root / "data" / "quillet" / id);
    EXPECT_EQ(LocalCacheFolder(), root / "cache" / "quillet" / id);
    struct stat info {};
    ASSERT_EQ(stat(LocalFolder().c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: all for the owner,
    // none for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Another copy of the application is another application.
    std::filesystem::create_directories(root / "copy" / "bin");
    app::SetPackageFolder(root / "copy" / "bin");
    EXPECT_NE(ApplicationId(), id);
    app::SetPackageFolder(root / "app" / "bin");
    EXPECT_EQ(ApplicationId(), id) << "the same folder, the same application";
}

TEST_F(ApplicationDataTest, TheUsersFoldersComeFromTheUserDirectoriesElseTheirDefaults) {
    // Asked before any user-dirs.dirs exists, so this is the default under HOME. The same question
    // after the file is written must give the new answer, so the first one may not be remembered.
    EXPECT_EQ(UserFolderPath(UserFolder::Downloads), root / "home" / "Downloads");
    std::filesystem::create_directories(root / "config");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the next line reads it.
    std::ofstream(root / "config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n"
           "XDG_PICTURES_DIR=\"/srv/pictures\"\n";
    EXPECT_EQ(UserFolderPath(UserFolder::Downloads), root / "home" / "Fetched");
    EXPECT_EQ(UserFolderPath(UserFolder::Pictures), "/srv/pictures");
    // The file has no entry for music, so a file that is present but silent on a folder still
    // leaves that folder its default.
    EXPECT_EQ(UserFolderPath(UserFolder::Music), root / "home" / "Music");
    EXPECT_EQ(UserFolderPath(UserFolder::Home), root / "home");
}

} // namespace
