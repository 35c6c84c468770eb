// The default application as a daily viewer: documents opened from its own chooser and
// reopened where the reader left them.

#include "AppFolder.h"
#include "RunProgram.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace host_test;
using testing::HasSubstr;
using testing::Not;

namespace {

class DailyViewerTest : public testing::Test {
protected:
    // A PDF of `pages` letter pages at `path`, made by the application's own generator.
    static void MakeDocument(std::filesystem::path const& path, int pages) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(),
                             {path.string(), std::to_string(pages)})
                      .status,
                  0);
    }

    AppFolder app;
};

// Control+O lists the folder of the open document: its folders, then its PDF files;
// typing narrows the list and Enter opens, a folder by going into it.
TEST_F(DailyViewerTest, TheChooserListsAFolderAndOpensAFileWithTheKeyboard) {
    const auto library = app.Path() / "library";
    MakeDocument(library / "a.pdf", 3);
    MakeDocument(library / "b.pdf", 5);
    MakeDocument(library / "sub" / "c.pdf", 2);
    MakeDocument(library / ".hidden.pdf", 1);
    app.Write("library/notes.txt", "not a document");
    const auto run =
        app.Automate({(library / "a.pdf").string()},
                     "wait-event loadComplete|3|\n"
                     "key o ctrl\nwait-script onFocus\nwait-find Folder: sub\nfind File: a.pdf\n"
                     "find File: b.pdf\n"
                     "type b.pdf\nkey Enter\nwait-event loadComplete|5|\n"
                     "key o ctrl\nwait-script onFocus\nwait-find Folder: sub\ntype sub\nkey Enter\n"
                     "wait-find File: c.pdf\n"
                     "key Enter\nwait-event loadComplete|2|\n"
                     // Backspace in the empty field goes up a folder; Escape closes the chooser.
                     "key o ctrl\nwait-script onFocus\nwait-find File: c.pdf\nkey Backspace\n"
                     "wait-find Folder: sub\n"
                     "key Escape\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_THAT(run.out, HasSubstr("found Folder: sub at "));
    EXPECT_THAT(run.out, Not(HasSubstr("notes.txt")));
    EXPECT_THAT(run.out, Not(HasSubstr(".hidden")));
}

TEST_F(DailyViewerTest, ADocumentOpensAgainAtThePageItWasLeftAt) {
    const auto doc = app.Path() / "report.pdf";
    MakeDocument(doc, 12);
    const auto first = app.Automate(
        {doc.string()}, "wait-event loadComplete\ncommand setPage [7]\n"
                        "wait-event pageChanged|7|12\nwait-idle\nkey q ctrl\nwait-idle\n");
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    const auto second = app.Automate({doc.string()}, "wait-event loadComplete\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr("event pageChanged|7|12\nevent loadComplete|12|"));
    // Another document starts at its beginning.
    const auto other = app.Path() / "other.pdf";
    MakeDocument(other, 4);
    const auto third = app.Automate({other.string()}, "wait-event loadComplete\n");
    EXPECT_THAT(third.out, HasSubstr("event pageChanged|1|4\nevent loadComplete|4|"));
}

} // namespace
