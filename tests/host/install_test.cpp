// The installed application: `cmake --install` into a prefix of its own, and a document
// opened through the desktop entry's command, as a file manager's "Open with" runs it.

#include "AppFolder.h"
#include "RunProgram.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace host_test;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The value of `key` in the [Desktop Entry] group of the entry at `path`.
std::string EntryValue(fs::path const& path, std::string const& key) {
    std::ifstream entry(path);
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with(key + "=")) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

// The words of an Exec value: blank-separated, a double-quoted word taken whole.
std::vector<std::string> ExecWords(std::string const& exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

class InstallTest : public testing::Test {
protected:
    InstallTest() {
        std::string pattern = (fs::temp_directory_path() / "quillet-install-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~InstallTest() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(InstallTest, TheDesktopEntryOpensADocumentWithTheInstalledApplication) {
    const fs::path prefix = root_ / "my prefix";
    const auto install =
        RunProgram(QUILLET_CMAKE, {"--install", QUILLET_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.err << install.out;

    const fs::path entry = prefix / "share/applications/quillet.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    EXPECT_THAT(EntryValue(entry, "MimeType"), HasSubstr("application/pdf;"));
    auto command = ExecWords(EntryValue(entry, "Exec"));
    ASSERT_GE(command.size(), 2u);
    EXPECT_EQ(command.front(), (prefix / "bin/quillet").string());
    EXPECT_EQ(command.back(), "%f");

    // The installed program runs from its own folder, not the build tree's.
    const auto loaded =
        RunProgram(command.front(), {}, {}, {"LD_TRACE_LOADED_OBJECTS=1"}, root_.string());
    EXPECT_THAT(loaded.out,
                HasSubstr("libplatform.so => " +
                          fs::canonical(prefix / "lib/quillet/libplatform.so").string()));

    // As a file manager runs it: the document's path in place of %f, from another folder.
    const fs::path document = root_ / "my documents/the report.pdf";
    fs::create_directories(document.parent_path());
    ASSERT_EQ(
        RunProgram((BuiltAppFolder() / "sample-pdf").string(), {document.string(), "3"}).status, 0);
    command.back() = document.string();
    std::vector<std::string> arguments{"--automation", "-"};
    arguments.insert(arguments.end(), command.begin() + 1, command.end());
    const auto run = RunProgram(command.front(), arguments, "wait-event loadComplete\n", {}, "/");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("event loadComplete|3|612|792|\n"));
}

} // namespace
