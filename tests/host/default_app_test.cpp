// The application's own script: a toolbar over the viewer, laid out by flexbox, whose
// buttons page and zoom through the viewer.

#include "AppFolder.h"
#include "RunProgram.h"
#include "pdf_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace host_test;
using testing::ContainsRegex;
using testing::HasSubstr;

namespace {

// The application folder is created before the constructor's body runs, so the body can write a
// 12-page document into it. A fatal assertion cannot be used in a constructor, hence EXPECT_EQ.
class DefaultAppTest : public testing::Test {
protected:
    DefaultAppTest() {
        EXPECT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {Doc(), "12"}).status, 0);
    }
    std::string Doc() const { return (app.Path() / "sample.pdf").string(); }

    AppFolder app;
};

TEST_F(DefaultAppTest, TheToolbarSitsAboveTheViewerAndItsButtonsDriveIt) {
    const auto run = app.Automate({Doc()}, "wait-script onChange {\"message\":\"loadComplete\n"
                                           "find Document\nfind Next page\n"
                                           "press Next page\nwait-event pageChanged|2\n"
                                           "wait-script onChange {\"message\":\"pageChanged|2\n"
                                           "press Zoom in\nwait-event scale|1.25\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found Document at 0 44 1280 756\n"));
    EXPECT_THAT(run.out, ContainsRegex("found Next page at [0-9]+ 7 31 30\n"));
}

TEST_F(DefaultAppTest, ALoadErrorIsShownInTheWindow) {
    const auto missing = (app.Path() / "missing.pdf").string();
    const auto run =
        app.Automate({missing}, "wait-script onChange {\"message\":\"error|\nfind Error\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found Error at 16 60 "));
}

TEST_F(DefaultAppTest, APageNumberTypedInTheFieldIsTheOneShown) {
    const auto run =
        app.Automate({Doc()}, "wait-script onChange {\"message\":\"loadComplete\n"
                              "press Page number\nwait-script onFocus\n"
                              // Only digits stay: the field takes back the letter.
                              "type 7x\nwait-script onChange {\"eventCount\":1,\"text\":\"7x\"}\n"
                              "key Enter\nwait-event pageChanged|7|12\nwait-script onBlur\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(
        run.out,
        ContainsRegex("script onSubmitEditing \\{\"eventCount\":[0-9]+,\"text\":\"7\"\\}\n"));
}

TEST_F(DefaultAppTest, AProtectedDocumentAsksForItsPasswordUntilTheRightOneIsGiven) {
    const auto locked = (app.Path() / "locked.pdf").string();
    ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(),
                         {"--password", "open sesame", locked, "3"})
                  .status,
              0);
    // The first error comes from opening without a password and the second from the wrong one, so
    // the script waits for the same message twice. The tap at 1090 70 lands inside the field,
    // which spans 980 to 1200 across and 56 to 86 down.
    const auto run = app.Automate(
        {locked},
        "wait-script onChange {\"message\":\"error|Password required or incorrect password.\n"
        "find Password\ntap 1090 70\nwait-script onFocus\ntype wrong\nkey Enter\n"
        "wait-script onChange {\"message\":\"error|Password required or incorrect password.\n"
        "find Password\ntap 1090 70\nwait-script onFocus\ntype open sesame\nkey Enter\n"
        "wait-event loadComplete|3|\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found Password at 980 56 220 30\n"));
    EXPECT_THAT(run.out,
                HasSubstr("script onSubmitEditing {\"eventCount\":1,\"text\":\"wrong\"}\n"));
    // The text is "open sesame" alone and its count is 1 again, so nothing of the wrong attempt is
    // left in the field when it is asked for a second time.
    EXPECT_THAT(run.out,
                HasSubstr("script onSubmitEditing {\"eventCount\":1,\"text\":\"open sesame\"}\n"));
}

// What a person types in a shell, from the folder they are in, and what a desktop
// launcher passes: each names a file the test writes (names are bytes, not always
// UTF-8), and the viewer opens it.
TEST_F(DefaultAppTest, ADocumentNamedOnTheCommandLineOpensFromWhereQuilletStarted) {
    const auto docs = app.Path() / "my docs";
    std::filesystem::create_directories(docs / "sub");
    // The name must come already percent-encoded. The folder's path is put in as it is, and just
    // the space in "my docs" is encoded here.
    const auto uriOf = [&](std::string const& encodedName) {
        return "file://" + std::string(app.Path()) + "/my%20docs/" + encodedName;
    };
    struct Case {
        std::string file;     // under "my docs"
        std::string argument; // as typed
        std::string folder;   // where quillet starts
    };
    // The URI cases start in "/" so that a relative lookup cannot find the file by luck. In
    // "a%20b%231.pdf" the %23 stands for "#", which would begin a fragment if written plainly, and
    // "%e9" checks lower-case digits and a byte that is not UTF-8 on its own.
    const Case cases[] = {
        {"report.pdf", "report.pdf", docs},
        {"sub/report.pdf", "sub/report.pdf", docs},
        {"sub/report.pdf", "../sub/report.pdf", docs / "sub"},
        {"report.pdf", "my docs/report.pdf", app.Path()},
        {"caf\xC3\xA9.pdf", "caf\xC3\xA9.pdf", docs},
        {"caf\xE9.pdf", "caf\xE9.pdf", docs},           // Latin-1
        {"\xEE\xBE\x80.pdf", "\xEE\xBE\x80.pdf", docs}, // U+EF80
        {"report.pdf", uriOf("report.pdf"), "/"},
        {"report.pdf", "file://localhost" + std::string(docs) + "/report.pdf", "/"},
        {"a b#1.pdf", uriOf("a%20b%231.pdf"), "/"},
        {"caf\xC3\xA9.pdf", uriOf("caf%C3%A9.pdf"), "/"},
        {"caf\xE9.pdf", uriOf("caf%e9.pdf"), "/"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.argument + " in " + c.folder);
        // Four cases share report.pdf, so the file is removed before and after each one to keep a
        // document left by one case from satisfying another.
        std::filesystem::remove(docs / c.file);
        ASSERT_EQ(
            RunProgram((BuiltAppFolder() / "sample-pdf").string(), {(docs / c.file).string(), "3"})
                .status,
            0);
        const auto run = app.Automate({c.argument}, "wait-event loadComplete\n", {}, c.folder);
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        // Three pages tell the file written here from the 12-page sample that opens when no
        // document is named.
        EXPECT_THAT(run.out, HasSubstr("event loadComplete|3|612|792|\n"));
        std::filesystem::remove(docs / c.file);
    }
}

TEST_F(DefaultAppTest, ControlFFindsAndEnterStepsThroughTheMatchesAndTheOutlineGoesToItsPages) {
    fixtures::PdfFixtures files;
    const auto outlined = files.WithOutline("outline.pdf").string();
    // Each of the five pages has the heading "Page N": five matches, one a page.
    const auto run = app.Automate(
        {outlined}, "wait-script onChange {\"message\":\"loadComplete\n"
                    "key f ctrl\nwait-script onFocus\ntype page\nwait-event findComplete|5\n"
                    "key Enter\nkey Enter\nkey Enter\nwait-event findCurrent|4|4\n"
                    "wait-find Matches: 4 of 5\n"
                    "key Enter shift\nwait-event findCurrent|3|3\n"
                    "press Contents\nwait-find Outline: Chapter 2\n"
                    "press Outline: Chapter 2\nwait-event pageChanged|4|5\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_THAT(run.out, HasSubstr("event findCurrent|1|1\n"));
}

// A link to the web goes to the desktop's opener; the test's own xdg-open notes what it
// was given.
TEST_F(DefaultAppTest, AWebLinkTappedGoesToTheDesktopsOpener) {
    fixtures::PdfFixtures files;
    const auto bin = app.Path() / "fake-bin";
    std::filesystem::create_directories(bin);
    const auto opened = app.Path() / "opened.txt";
    app.Write("fake-bin/xdg-open",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened.string() + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The fit width scale is 1280 / (612 + 2 × 10), the page's margin 20, the viewer 44
    // down: the link to https://example.com/manual, at (50, 332)-(250, 362) on page 1.
    const double scale = 1280.0 / 632;
    const auto at = [&](double x, double y) {
        return std::to_string(int(20 + x * scale)) + " " + std::to_string(int(44 + 20 + y * scale));
    };
    const auto run = app.Automate({files.WithLinks("links.pdf").string()},
                                  "wait-script onChange {\"message\":\"loadComplete\n"
                                  "tap " +
                                      at(150, 347) +
                                      "\nwait-script onChange {\"message\":\"linkPressed|\n"
                                      "tap " +
                                      at(150, 97) + "\nwait-event pageChanged|3|4\n",
                                  {"PATH=" + bin.string() + ":" + std::getenv("PATH")});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    for (int wait = 0; wait < 100 && !std::filesystem::exists(opened); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream noted(opened);
    std::string line;
    std::getline(noted, line);
    EXPECT_EQ(line, "https://example.com/manual");
}

TEST_F(DefaultAppTest, WithoutADocumentItOpensItsSample) {
    const auto run = app.Automate({}, "wait-event loadComplete\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("event loadComplete|12|612|792|\n"));
}

} // namespace

// The document named on the command line starts opening while the script starts; the
// viewer the script mounts on it takes over what is open, and hears what it would hear
// had it opened the file itself.
TEST_F(DefaultAppTest, TheViewerTakesOverTheDocumentOpenedAtStart) {
    // Long enough for the viewer to look at its first page apart while it walks the rest.
    const auto manual = (app.Path() / "manual.pdf").string();
    ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {manual, "60"}).status, 0);
    ASSERT_GE(std::filesystem::file_size(manual), 256u << 10);
    const auto run = app.Automate({manual}, "wait-event loadComplete\n", {"QUILLET_LOG=info"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("event pageChanged|1|60\nevent loadComplete|60|612|792|\n"));
    EXPECT_THAT(run.err, HasSubstr("pdf: the load takes over the document opened at start"));
    // Whether the load then also takes the first page looked at while Node started depends
    // on whether its walk of the page tree ended first, which a loaded machine decides:
    // WarmDocumentTest holds that rule, deterministically.
}
