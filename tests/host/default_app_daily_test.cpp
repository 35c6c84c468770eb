// The default application as a daily viewer: documents opened from its own chooser,
// followed when their file changes, reopened where the reader left them, and printed.

#include "AppFolder.h"
#include "RunProgram.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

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

// In a long folder the selection the arrows move stays in view.
TEST_F(DailyViewerTest, TheChoosersSelectionStaysInViewInALongFolder) {
    const auto folder = app.Path() / "many";
    MakeDocument(folder / "doc00.pdf", 1);
    for (int i = 1; i < 60; ++i) {
        std::filesystem::copy_file(
            folder / "doc00.pdf",
            folder / ("doc" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".pdf"));
    }
    std::string script = "wait-event loadComplete\nkey o ctrl\nwait-script onFocus\n"
                         "wait-find File: doc00.pdf\n";
    for (int i = 0; i < 45; ++i) {
        script += "key Down\n";
    }
    script += "wait-find File: doc45.pdf\nwait-idle\nfind File: doc45.pdf\nkey Enter\n"
              "wait-event loadComplete\n";
    const auto run = app.Automate({(folder / "doc00.pdf").string()}, script);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    // The last line that finds it: "wait-find" prints where it first appeared.
    const auto at = run.out.rfind("found File: doc45.pdf at ");
    ASSERT_NE(at, std::string::npos) << run.out;
    int x = 0, y = 0;
    std::istringstream(run.out.substr(at + 25)) >> x >> y;
    EXPECT_GT(y, 120) << "below the chooser's field";
    EXPECT_LT(y, 800 - 28) << "above the window's bottom edge";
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

// A document rewritten under the viewer (here replaced whole, as generators do) is read
// again, and the reader stays on the page they were reading.
TEST_F(DailyViewerTest, ADocumentReplacedOnDiskIsReadAgainAtTheSamePage) {
    const auto doc = app.Path() / "draft.pdf";
    MakeDocument(doc, 12);
    // Written aside, then renamed over the document.
    const auto replaceWith = [&](int pages) {
        MakeDocument(app.Path() / "new" / "draft.pdf", pages);
        std::filesystem::rename(app.Path() / "new" / "draft.pdf", doc);
    };
    const auto run = app.AutomateInSteps(
        {doc.string()},
        "wait-event loadComplete\ncommand setPage [5]\nwait-event pageChanged|5|12\n",
        {{"event pageChanged|5|12\n", [&] { replaceWith(7); }, "wait-event loadComplete|7|\n"}});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_THAT(run.out, HasSubstr("event pageChanged|5|7\nevent loadComplete|7|"));

    // Shrunk past the page being read: the reader lands on the last page.
    const auto shrunk = app.AutomateInSteps(
        {doc.string()},
        "wait-event loadComplete\ncommand setPage [6]\nwait-event pageChanged|6|7\n",
        {{"event pageChanged|6|7\n", [&] { replaceWith(2); },
          "wait-event loadComplete|2|\nwait-event pageChanged|2|2\n"}});
    ASSERT_EQ(shrunk.status, 0) << shrunk.err << shrunk.out;
}

// Printing hands the file to the system's print service: a stand-in lp notes what it is
// given, or refuses as lp does without a printer.
TEST_F(DailyViewerTest, PrintingHandsTheDocumentToLp) {
    const auto doc = app.Path() / "to print.pdf";
    MakeDocument(doc, 2);
    const auto bin = app.Path() / "fake-bin";
    std::filesystem::create_directories(bin);
    const auto noted = app.Path() / "lp-arguments.txt";
    const auto path = "PATH=" + bin.string() + ":" + std::getenv("PATH");
    struct Case {
        std::string lp;
        std::string notice;
    };
    const Case cases[] = {
        {"#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + noted.string() +
             "'\necho 'request id is office-7 (1 file(s))'\n",
         "Notice: to print.pdf was sent to the printer."},
        {"#!/bin/sh\necho 'lp: Error - No default destination.' >&2\nexit 1\n",
         "Notice: Cannot print to print.pdf: No printer is configured."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.notice);
        app.Write("fake-bin/lp", c.lp);
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
        const auto run = app.Automate(
            {doc.string()}, "wait-event loadComplete\nkey p ctrl\nwait-find " + c.notice + "\n",
            {path});
        ASSERT_EQ(run.status, 0) << run.err << run.out;
    }
    std::ifstream arguments(noted);
    std::string all((std::istreambuf_iterator<char>(arguments)), {});
    EXPECT_THAT(all, HasSubstr(doc.string() + "\n"));
}

// A file dropped on the window opens in place of the one shown.
TEST_F(DailyViewerTest, AFileDroppedOnTheWindowOpens) {
    const auto first = app.Path() / "first.pdf";
    const auto dropped = app.Path() / "dropped one.pdf";
    MakeDocument(first, 3);
    MakeDocument(dropped, 6);
    const auto run =
        app.Automate({first.string()}, "wait-event loadComplete|3|\ndrop " + dropped.string() +
                                           "\nwait-event loadComplete|6|\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_THAT(run.out, HasSubstr("event pageChanged|1|6\nevent loadComplete|6|"));
}

// Control+G goes to the page field; where the desktop prefers dark, the pages start dark.
TEST_F(DailyViewerTest, ControlGGoesToThePageFieldAndADarkDesktopGivesDarkPages) {
    struct Case {
        std::string scheme;
        std::string paper; // the colour at the page's top-left margin
    };
    for (auto const& c : {Case{"light", "#ffffff"}, Case{"dark", "#000000"}}) {
        SCOPED_TRACE(c.scheme);
        // A document of its own for each: the first run's page is remembered.
        const auto doc = app.Path() / (c.scheme + ".pdf");
        MakeDocument(doc, 6);
        const auto run = app.Automate({doc.string()},
                                      "wait-event loadComplete\nwait-idle\npixel 60 90\n"
                                      "key g ctrl\nwait-script onFocus\ntype 4\nkey Enter\n"
                                      "wait-event pageChanged|4|6\n",
                                      {"QUILLET_COLOR_SCHEME=" + c.scheme});
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        EXPECT_THAT(run.out, HasSubstr("pixel 60 90 " + c.paper + "\n"));
    }
}

} // namespace
