// The real quillet program, started from a copy of its application folder.

#include "AppFolder.h"
#include "RunProgram.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using namespace host_test;
using testing::HasSubstr;
using testing::Not;

namespace {

// Environment entries for the started program. Run passes them on each start, and tests that build
// a folder of their own pass them by hand, because their checks read the program's log from
// standard error.
const std::vector<std::string> infoLog{"QUILLET_LOG=info"};

// The lines of `text` that `pattern` finds something in, each as its groups (the
// whole match first).
std::vector<std::vector<std::string>> LinesMatching(std::string const& text,
                                                    std::regex const& pattern) {
    // Each line is searched on its own, so ^ and $ in a pattern stand for the ends of one line,
    // and a pattern cannot span two. Text without a match gives an empty vector, so callers check
    // the size before they index.
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        std::smatch match;
        if (std::regex_search(line, match, pattern)) {
            // The groups only point into `line`, which the next getline overwrites; building
            // strings from them here makes copies that last.
            lines.emplace_back(match.begin(), match.end());
            // Entry 0 becomes the entire line, not just the part that matched, and the groups keep
            // their places from 1 on. A search for "^quillet: " would otherwise return that prefix
            // alone, without the reason that follows it.
            lines.back().front() = line;
        }
    }
    return lines;
}

// GoogleTest builds a new fixture for each test, so a test may remove or overwrite files in `app`
// without disturbing the next one.
class QuilletProgramTest : public testing::Test {
protected:
    QuilletProgramTest() { app.UseBundle("scenarios"); }

    AppFolder app;

    // A script passed in replaces the default whole, including its quit. The viewer test's script
    // has no quit and still expects status 0.
    ProgramRun Run(std::vector<std::string> const& arguments,
                   std::string const& script = "quit\n") {
        // The "-" stands where a script's path could, and the script text is handed to RunProgram
        // instead. The caller's arguments follow, so {"--", "a", "b"} becomes --automation - -- a
        // b.
        std::vector<std::string> all{"--automation", "-"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunProgram(app.Program(), all, script, infoLog);
    }
};

TEST_F(QuilletProgramTest, AsksTheElevenProvidersForTheirPackagesInOrder) {
    const auto run = Run({"--", "a", "b"});
    ASSERT_EQ(run.status, 0) << run.err;

    const auto packages =
        LinesMatching(run.err, std::regex(R"(react: package (\d+) from (\S+) at (\S+))"));
    // This has to be an ASSERT: the loop and the instance check below index up to packages[10],
    // which a shorter list does not have.
    ASSERT_EQ(packages.size(), 11u) << run.err;
    // The order counts here. Vellum's provider is listed twice, at indexes 8 and 10, which the log
    // numbers as packages 9 and 11.
    const char* expected[] = {"ReactNativeAsyncStorage.ReactPackageProvider",
                              "DateTimePicker.ReactPackageProvider",
                              "progress_view.ReactPackageProvider",
                              "ReactNativePicker.ReactPackageProvider",
                              "ReactNativeBlobUtil.ReactPackageProvider",
                              "RNDeviceInfoCPP.ReactPackageProvider",
                              "ReactNativeFileViewer.ReactPackageProvider",
                              "RNFS.ReactPackageProvider",
                              "Vellum.ReactPackageProvider",
                              "Microsoft.ReactNative.IReactPackageProvider",
                              "Vellum.ReactPackageProvider"};
    for (size_t i = 0; i < 11; ++i) {
        // The log counts packages from 1 and the array from 0, so index 0 must read "1" and index
        // 10 "11".
        EXPECT_EQ(packages[i][1], std::to_string(i + 1));
        EXPECT_EQ(packages[i][2], expected[i]) << "package " << i + 1;
    }
    // Group 3 is what the log prints after "at"; equal values for the two Vellum entries would
    // mean that one object was asked twice.
    EXPECT_NE(packages[8][3], packages[10][3]) << "two separate instances";

    // Two Vellum providers are asked for packages, yet the view manager may be registered only
    // once.
    EXPECT_EQ(LinesMatching(run.err, std::regex("react: view manager Vellum registered")).size(),
              1u);
    EXPECT_THAT(run.err, HasSubstr("activation: Vellum.ReactPackageProvider from Vellum.dll, a "
                                   "library named after its namespace"));
    // The two arguments after "--" arrive as one string, joined by a blank.
    EXPECT_THAT(run.err, HasSubstr(R"(frame: navigated to Quillet.MainPage with parameter "a b")"));
}

TEST_F(QuilletProgramTest, TheLaunchArgumentsAreTheNavigationParameter) {
    const auto empty = Run({});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_THAT(empty.err, HasSubstr(R"(navigated to Quillet.MainPage with parameter "")"));

    // A protocol activation must give no parameter at all, which the log words differently from
    // the empty string of a plain launch.
    const auto activated = Run({"--activate", "protocol"});
    EXPECT_EQ(activated.status, 0) << activated.err;
    EXPECT_THAT(activated.err, HasSubstr("navigated to Quillet.MainPage with no parameter"));
}

TEST_F(QuilletProgramTest, ShowsAViewerThroughTheRegisteredViewManager) {
    const auto sample = (app.Path() / "sample.pdf").string();
    // The tool writes a document of three pages, the 3 that the events below report. Without the
    // file the viewer has nothing to load, so a failure ends the test here.
    ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {sample, "3"}).status, 0);
    // The path is pasted into the JSON unescaped, so it must hold no quote or backslash. Each wait
    // comes before the step that depends on it: the page is looked for only after loadComplete.
    const auto run = Run({}, "props {\"path\": \"" + sample +
                                 "\"}\nwait-event loadComplete\nfind PDF Page 1\n"
                                 "command setPage [3]\nwait-event pageChanged|3\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // One string holds both events, so this also checks their order: page 1 of 3 is reported
    // directly before loadComplete with its 3 pages.
    EXPECT_THAT(run.out, HasSubstr("event pageChanged|1|3\nevent loadComplete|3|612|792|\n"));
    // The window has the launch size the application prefers, bounded by the screen.
    EXPECT_THAT(run.out, HasSubstr("found PDF Page 1 at 339 "));
    EXPECT_THAT(run.out, HasSubstr("event pageChanged|3|3\n"));
}

// The window system (SDL and what it brings) loads only with a window, even where there is
// a display to name.
TEST_F(QuilletProgramTest, AHeadlessRunLoadsNothingOfTheWindowSystem) {
    // LD_DEBUG=files makes the dynamic loader report on standard error the libraries it handles.
    // Run is not used because it would pass the log setting instead of this environment and open
    // without --headless.
    const auto run = RunProgram(app.Program(), {"--headless", "--automation", "-"},
                                "wait-idle\nquit\n", {"LD_DEBUG=files", "DISPLAY=:0"});
    EXPECT_EQ(run.status, 0) << run.err;
    // This shows that the loader's report is really there; with an empty report the checks for
    // absent libraries below would pass without proving anything.
    EXPECT_THAT(run.err, HasSubstr("file=libfreetype"));
    for (auto const* windowing : {"libSDL2", "libX11", "libwayland", "libpulse"}) {
        EXPECT_THAT(run.err, Not(HasSubstr(windowing)));
    }
}

// What V8 compiled of the bundle is kept for the next run, which compiles none of it again;
// a changed bundle gets code of its own.
TEST_F(QuilletProgramTest, TheScriptsCompiledCodeIsKeptForTheNextRun) {
    // XDG_CACHE_HOME points here, so the first run starts with no code kept from elsewhere and the
    // counts below are exact.
    const auto cache = app.Path() / "cache";
    const auto scripts = cache / "quillet" / "platform" / "scripts";
    const auto run = [&] {
        const auto done = RunProgram(app.Program(), {"--headless", "--automation", "-"},
                                     "wait-idle\nquit\n", {"XDG_CACHE_HOME=" + cache.string()});
        EXPECT_EQ(done.status, 0) << done.err;
    };
    // Maps each kept file's name to its last write time, so comparing two results shows files
    // added, removed or rewritten. The folder must exist, as directory_iterator throws otherwise;
    // hence it is called only after a run.
    const auto kept = [&] {
        std::map<std::string, std::filesystem::file_time_type> files;
        for (auto const& entry : std::filesystem::directory_iterator(scripts)) {
            files[entry.path().filename().string()] = entry.last_write_time();
        }
        return files;
    };
    run();
    const auto first = kept();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first.begin()->first.ends_with(".v8"));
    run();
    EXPECT_EQ(kept(), first) << "the code was taken as it was, not made again";

    // A trailing comment changes the bundle's bytes but not what it does. The temporary stream
    // closes at the end of this statement, so the text is on disk before the next run.
    std::ofstream(app.Path() / "index.windows.bundle", std::ios::app) << "\n// changed\n";
    run();
    // The earlier bundle's entry stays beside the new one: 1 + 1 = 2.
    EXPECT_EQ(kept().size(), 2u);
}

TEST_F(QuilletProgramTest, AFailedScriptLineEndsWithItsLineNumber) {
    const auto run = Run({}, "wait-idle\nbogus\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("quillet: line 2: unknown command 'bogus'"));
}

TEST_F(QuilletProgramTest, AProviderThatCannotBeActivatedEndsStartUp) {
    struct Case {
        const char* name;
        std::function<void(AppFolder const&)> breakIt;
        const char* reason;
    };
    const Case cases[] = {
        // Each names the library it tried and why it gave nothing.
        {"missing", [](AppFolder const& a) { a.Remove("RNFS.dll"); },
         "tried RNFS.dll: The specified module could not be found."},
        {"not a shared object", [](AppFolder const& a) { a.Write("RNFS.dll", "not a library"); },
         "tried RNFS.dll: not an ELF file"},
        {"no entry point",
         [](AppFolder const& a) {
             // The old file has to go first, since std::filesystem::copy reports an error when the
             // target exists. What replaces it is a genuine shared library, so this case gets past
             // the ELF check that stops the one before.
             std::filesystem::remove(a.Path() / "RNFS.dll");
             std::filesystem::copy(BuiltAppFolder() / "libplatform.so", a.Path() / "RNFS.dll");
         },
         "RNFS.dll"},
    };
    for (auto const& c : cases) {
        // A new folder for each case keeps one case's damage out of the next.
        AppFolder broken;
        c.breakIt(broken);
        const auto run = RunProgram(broken.Program(), {"--automation", "-"}, "quit\n", infoLog);
        EXPECT_NE(run.status, 0) << c.name;
        const auto failures = LinesMatching(run.err, std::regex("^quillet: "));
        // Exactly one line may start with "quillet: ", and failures[0] below relies on there being
        // one.
        ASSERT_EQ(failures.size(), 1u) << c.name << ": " << run.err;
        EXPECT_THAT(failures[0][0], HasSubstr("cannot activate RNFS.ReactPackageProvider: "));
        EXPECT_THAT(failures[0][0], HasSubstr(c.reason)) << c.name;
        // RNFS is eighth in the order of providers, yet not even the seven before it may have been
        // asked for a package.
        EXPECT_THAT(run.err, Not(HasSubstr("react: package"))) << "no partial start";
        EXPECT_THAT(run.err, Not(HasSubstr("navigated"))) << c.name;
    }
}

TEST_F(QuilletProgramTest, ABrokenMainPageFailsTheNavigation) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "MainPage.xaml: the file is missing"},
        {"<Page xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\">\n"
         "  <Grid>\n"
         "</Page>\n",
         "MainPage.xaml line 3: not well-formed XML"},
        {"<Page xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\">\n"
         "  <Grid/>\n"
         "</Page>\n",
         "no root view is connected as 2"},
        {"<Page xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\"\n"
         "      xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\">\n"
         "  <Grid x:ConnectionId=\"2\"/>\n"
         "</Page>\n",
         "MainPage.xaml line 3: connection 2 (Grid) is refused: No such interface supported"},
    };
    for (auto const& [markup, says] : cases) {
        if (markup.empty()) {
            app.Remove("MainPage.xaml");
        } else {
            // The cases share one folder, which works because each replaces the whole file; the
            // first removes it and the second writes it anew.
            app.Write("MainPage.xaml", markup);
        }
        const auto run = Run({});
        EXPECT_EQ(run.status, 1) << says;
        EXPECT_THAT(run.err, HasSubstr(says));
        EXPECT_THAT(run.err, Not(HasSubstr("navigated to"))) << says;
    }
}

// Markup that is not a file of the folder, or not markup a person wrote, is refused with
// its reason before it is read or built: a FIFO would block start-up for ever, a huge
// file exhaust memory and deep nesting the stack.
TEST_F(QuilletProgramTest, AMainPageThatIsNotMarkupAPersonWroteIsRefused) {
    namespace fs = std::filesystem;
    const fs::path page = app.Path() / "MainPage.xaml";
    // The suffix is added to the folder's path as text, which names a file beside the folder and
    // not one in it.
    const fs::path outside = app.Path().string() + "-outside.xaml";
    // The copy is a good page, so its place is the only ground for refusing it. It must be made
    // before the loop, which removes the original.
    fs::copy_file(page, outside);
    const auto nested = [](std::string const& tag, int depth) {
        std::string markup =
            "<Page xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\">\n";
        for (int i = 0; i < depth; ++i) {
            markup += "<" + tag + ">";
        }
        for (int i = 0; i < depth; ++i) {
            markup += "</" + tag + ">";
        }
        return markup + "\n</Page>\n";
    };
    // The limit of 256 is tried far beyond, with 500000 elements, and closely, with 300. An ASSERT
    // inside one of these lambdas leaves only the lambda, not the test.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { ASSERT_EQ(mkfifo(page.c_str(), 0600), 0); },
         "ms-appx:///MainPage.xaml: MainPage.xaml is not a regular file"},
        {[&] { fs::create_symlink(outside, page); },
         "ms-appx:///MainPage.xaml: MainPage.xaml leads outside the application folder"},
        {[&] { app.Write("MainPage.xaml", nested("a", 500000)); },
         "MainPage.xaml line 2: elements are nested more than 256 deep"},
        {[&] { app.Write("MainPage.xaml", nested("StackPanel", 300)); },
         "MainPage.xaml line 2: elements are nested more than 256 deep"},
        {[&] {
             std::ofstream(page).close();
             // Growing the empty file sets its length to 2147483648 bytes without writing them,
             // against a limit of 4194304. The 64-bit operand matters, as 2 << 30 does not fit a
             // 32-bit int.
             fs::resize_file(page, uint64_t(2) << 30);
         },
         "MainPage.xaml is larger than 4194304 bytes"},
    };
    for (auto const& [breakIt, says] : cases) {
        // mkfifo and create_symlink fail if the name is taken. Removing a link leaves its target
        // alone, while writing through it would change the file outside.
        fs::remove(page);
        breakIt();
        const auto run = Run({});
        EXPECT_EQ(run.status, 1) << says;
        EXPECT_THAT(run.err, HasSubstr(says));
        EXPECT_THAT(run.err, Not(HasSubstr("navigated to"))) << says;
    }
    // This file lies beside the application folder, so the test has to remove it itself.
    fs::remove(outside);
}

// A broken manifest does not stop an application whose libraries are named after their
// namespaces, but a person hears of it, once.
TEST_F(QuilletProgramTest, ABrokenManifestIsReportedOnce) {
    app.Write("activation.manifest", "Vellum.ReactPackageProvider\n");
    const auto run = Run({});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto warnings = LinesMatching(
        run.err, std::regex("^warn: activation: the application package is broken: "
                            "activation.manifest line 1: expected a class name and a library "
                            "file$"));
    EXPECT_EQ(warnings.size(), 1u) << run.err;
}

TEST_F(QuilletProgramTest, ClassNamesNeverReachOutsideTheApplicationFolder) {
    // A link in the folder to a library outside it is refused, whatever it serves.
    AppFolder linked;
    std::filesystem::remove(linked.Path() / "Vellum.dll");
    // The link leads to the very library the folder had under this name, so only its location can
    // make the activation fail.
    std::filesystem::create_symlink(BuiltAppFolder() / "Vellum.dll", linked.Path() / "Vellum.dll");
    const auto run = RunProgram(linked.Program(), {"--automation", "-"}, "quit\n", infoLog);
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.err, HasSubstr("cannot activate Vellum.ReactPackageProvider"));
}

// The folder's programs load the libraries beside them: a copy runs on its own, and one
// without the platform's library fails rather than reach back into the build tree.
TEST_F(QuilletProgramTest, TheFolderRunsFromWhereverItIsCopied) {
    // With this variable set the dynamic loader lists the libraries it resolved and exits without
    // running the program, so neither arguments nor a script are needed.
    const auto loaded = RunProgram(app.Program(), {}, {}, {"LD_TRACE_LOADED_OBJECTS=1"});
    EXPECT_THAT(loaded.out,
                HasSubstr("libplatform.so => " + (app.Path() / "libplatform.so").string()));
    // The copy must work while complete; only then does the failure after the removal below point
    // to the missing library.
    EXPECT_EQ(Run({}).status, 0);

    app.Remove("libplatform.so");
    const auto run = Run({});
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.err, HasSubstr("libplatform.so"));
}

// Only a regular file is a script: anything else is refused at once, never read for ever.
TEST_F(QuilletProgramTest, AnAutomationScriptThatIsNoFileIsRefused) {
    // Nothing ever writes to this FIFO, so a program that simply opened it for reading would wait
    // without end.
    const auto fifo = app.Path() / "script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {app.Path().string(), "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {fifo.string(), "it is not a regular file"},
        {(app.Path() / "missing").string(), "No such file"},
    };
    for (auto const& [path, why] : cases) {
        // Run would put its own "--automation -" first, so the program is started directly with
        // the path under test.
        const auto run = RunProgram(app.Program(), {"--automation", path});
        // Status 2 also answers an unknown option, whereas a script that opens but fails at one of
        // its lines ends with 1.
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_THAT(run.err, HasSubstr("cannot open script '" + path + "': " + why));
    }
}

TEST_F(QuilletProgramTest, HelpSaysWhatItDoes) {
    const auto run = RunProgram(app.Program(), {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("--automation"));
    EXPECT_THAT(run.out, HasSubstr("wait-event TEXT"));
    EXPECT_EQ(RunProgram(app.Program(), {"--frobnicate"}).status, 2);
}

} // namespace
