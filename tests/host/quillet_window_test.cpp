// The real quillet program with a window, on a private X display: what the window
// shows, what input through the display does to it, closing it, and its idleness.

#include "AppFolder.h"
#include "RunProgram.h"
#include "WindowTest.h"
#include "XDisplay.h"
#include "pdf_fixtures.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace host_test;
using namespace std::chrono_literals;

extern char** environ;

namespace {

bool IsWhite(uint8_t const* p) {
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

// The viewer's background, #e8e8e8.
bool IsGrey(uint8_t const* p) {
    return std::abs(p[0] - 0xe8) <= 2 && std::abs(p[1] - 0xe8) <= 2 && std::abs(p[2] - 0xe8) <= 2;
}

bool IsDark(uint8_t const* p) {
    return p[0] < 80 && p[1] < 80 && p[2] < 80;
}

// The width of the page across the window: the widest run from the first to the last
// white pixel of a row, over every eighth row.
int PageWidth(Picture const& picture) {
    int widest = 0;
    for (int y = 0; y < picture.height; y += 8) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < picture.width; ++x) {
            if (IsWhite(picture.At(x, y))) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        widest = std::max(widest, first < 0 ? 0 : last - first + 1);
    }
    return widest;
}

// The start of the document at the scale it opens with: grey above the first page and
// at the window's sides, a white page a third of the window wide or more, and its text
// (dark pixels) in the page's upper part.
bool ShowsTheFirstPage(Picture const& picture) {
    const int centre = picture.width / 2;
    int pageTop = -1;
    for (int y = 0; y < picture.height / 4 && pageTop < 0; ++y) {
        if (IsWhite(picture.At(centre, y))) {
            pageTop = y;
        }
    }
    if (pageTop <= 0 || !IsGrey(picture.At(centre, 0)) || !IsGrey(picture.At(1, 1)) ||
        !IsGrey(picture.At(picture.width - 2, picture.height / 2))) {
        return false;
    }
    int text = 0;
    for (int y = pageTop; y < pageTop + picture.height / 4; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            text += IsDark(picture.At(x, y)) ? 1 : 0;
        }
    }
    return PageWidth(picture) > picture.width / 3 && text > 500;
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (pid <= 0 || !std::getline(stat, line)) {
            continue;
        }
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) {
            children.push_back(pid);
        }
    }
    closedir(proc);
    return children;
}

// The processes below `parent`: its children, theirs, and so on.
std::vector<pid_t> DescendantsOf(pid_t parent) {
    std::vector<pid_t> found = ChildrenOf(parent);
    for (size_t i = 0; i < found.size(); ++i) {
        const auto below = ChildrenOf(found[i]);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// Gone, or a zombie nobody has reaped yet: it runs no more.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    return !std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z";
}

// User and system time a process has used, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i < 14; ++i) {
        rest >> field;
    }
    long utime = 0;
    long stime = 0;
    rest >> utime >> stime;
    return utime + stime;
}

// The same picture without its top `rows` rows.
Picture Below(Picture const& picture, int rows) {
    Picture rest{picture.width, picture.height - rows, {}};
    rest.rgb.assign(picture.rgb.begin() + std::ptrdiff_t(size_t(rows) * size_t(picture.width) * 3),
                    picture.rgb.end());
    return rest;
}

// The top `rows` rows.
Picture Top(Picture const& picture, int rows) {
    Picture top{picture.width, rows, {}};
    top.rgb.assign(picture.rgb.begin(),
                   picture.rgb.begin() + std::ptrdiff_t(size_t(rows) * size_t(picture.width) * 3));
    return top;
}

class QuilletWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {document, "5"}).status,
                  0);
    }

    void TearDown() override {
        WindowTest::TearDown();
        std::filesystem::remove(document);
    }

    // A script of the test's own: one viewer filling the window, as the viewer lays
    // itself out by default, so that zooming shows as a wider page.
    void StartPlain() {
        app.UseBundle("scenarios");
        Start({"plain", document}, {});
    }

    // The application's own script on `file`, with a log of every event its handlers hear.
    void StartDefault(std::string const& file) { Start({file}, {"QUILLET_LOG=debug"}); }

    std::string document = "/tmp/quillet-window-" + std::to_string(getpid()) + ".pdf";
};

enum class Effect { Scrolls, Zooms };

struct Gesture {
    const char* name;
    std::vector<std::string> xdotool; // "WINDOW" stands for the window's id
    Effect effect;
};

TEST_F(QuilletWindowTest, ShowsTheDocumentFollowsInputAndEndsWhenClosed) {
    StartPlain();
    Picture shown = WaitForPicture(ShowsTheFirstPage);
    ASSERT_TRUE(ShowsTheFirstPage(shown)) << "width of the page: " << PageWidth(shown) << "\n"
                                          << Log();
    Settled(shown);

    // Zooming after scrolling: each zoom step (1.2 ×) keeps the page narrower than the
    // window, so that its width can be measured.
    const Gesture gestures[] = {
        {"three wheel notches down",
         {"mousemove", "--window", "WINDOW", "512", "400", "click", "--repeat", "3", "5"},
         Effect::Scrolls},
        {"a drag upwards",
         {"mousemove", "--window", "WINDOW", "512", "600", "mousedown", "1", "mousemove",
          "--window", "WINDOW", "512", "500", "mousemove", "--window", "WINDOW", "512", "300",
          "mouseup", "1"},
         Effect::Scrolls},
        {"Page Down", {"key", "Next"}, Effect::Scrolls},
        {"Control and a wheel notch up",
         {"keydown", "ctrl", "click", "4", "keyup", "ctrl"},
         Effect::Zooms},
        {"Control and +", {"key", "ctrl+plus"}, Effect::Zooms},
        {"a double click", {"click", "--repeat", "2", "--delay", "80", "1"}, Effect::Zooms},
    };
    for (auto const& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        std::vector<std::string> arguments = gesture.xdotool;
        for (auto& argument : arguments) {
            argument = argument == "WINDOW" ? window : argument;
        }
        display->Xdotool(arguments);
        const Picture before = shown;
        const int width = PageWidth(before);
        if (gesture.effect == Effect::Scrolls) {
            shown = WaitForPicture([&](Picture const& p) { return !(p == before); });
            EXPECT_FALSE(shown == before) << "nothing moved";
            EXPECT_EQ(PageWidth(shown), width) << "the scale changed";
        } else {
            shown = WaitForPicture([&](Picture const& p) { return PageWidth(p) != width; });
            EXPECT_GT(PageWidth(shown), width) << "the page did not grow";
        }
        // The next gesture is measured against the window at rest.
        Settled(shown);
    }

    const auto children = DescendantsOf(quillet);
    EXPECT_GE(children.size(), 2u) << "the script runs in a process of its own, supervised";
    display->Close(window);
    EXPECT_EQ(WaitForExit(), 0) << Log();
    for (const pid_t child : children) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!Ended(child) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(Ended(child)) << "process " << child << " outlived quillet";
    }
}

// The application's smallest size reaches the window manager as the window's own.
TEST_F(QuilletWindowTest, TheWindowAsksToBeNoSmallerThanTheApplicationsMinimum) {
    StartPlain();
    EXPECT_EQ(display->MinimumSize(window), (std::pair<int, int>{650, 650}));
}

TEST_F(QuilletWindowTest, UsesNoProcessorWhileNothingChanges) {
    StartPlain();
    // Settled: the first page shows and two screenshots in a row agree.
    Picture previous = WaitForPicture(ShowsTheFirstPage);
    ASSERT_TRUE(ShowsTheFirstPage(previous)) << Log();
    ASSERT_TRUE(Settled(previous));

    auto used = [&] {
        long ticks = CpuTicks(quillet);
        for (const pid_t child : DescendantsOf(quillet)) {
            ticks += CpuTicks(child);
        }
        return ticks;
    };
    const long before = used();
    std::this_thread::sleep_for(5s);
    const long after = used();
    // Less than 1% of one core over the 5 s: 50 ms. The kernel charges time in whole
    // clock ticks, so one tick on top of that is tolerated for the counters' rounding
    // (a single wake-up may be charged a full tick). The script's processes count too.
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    EXPECT_LT(double(after - before) * tick, 0.01 * 5 + tick)
        << after - before << " ticks of " << tick << " s";
}

} // namespace

namespace {

constexpr int toolbarHeight = 44;

// At scale 2 the window is laid out in half as many layout units as it has pixels: it
// shows what a headless run of that size draws at scale 2, pixel for pixel, and a click
// at a control's pixels reaches the control.
TEST_F(QuilletWindowTest, AtScaleTwoTheWindowShowsTwiceThePixelsAndClicksFindTheirControls) {
    Start({document}, {"QUILLET_SCALE=2", "QUILLET_LOG=debug"});
    ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"loadComplete|5|")) << Log();
    const auto png = app.Path() / "scaled.png";
    const auto run = RunProgram(
        app.Program(), {"--headless", "--automation", "-", "--", document},
        "size " + std::to_string(XDisplay::width / 2) + " " + std::to_string(XDisplay::height / 2) +
            "\nwait-script onChange {\"message\":\"loadComplete\nfind Page number\nwait-idle\n"
            "screenshot " +
            png.string() + "\n",
        {"QUILLET_SCALE=2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture reference = ReadPicture(png);
    ASSERT_EQ(reference.width, XDisplay::width);
    ASSERT_EQ(reference.height, XDisplay::height);
    const Picture shown = WaitForPicture([&](Picture const& p) {
        return Top(p, 2 * toolbarHeight) == Top(reference, 2 * toolbarHeight);
    });
    EXPECT_TRUE(Top(shown, 2 * toolbarHeight) == Top(reference, 2 * toolbarHeight)) << Differences(
        Top(shown, 2 * toolbarHeight), Top(reference, 2 * toolbarHeight), "scaled-toolbar");

    // "found Page number at X Y W H", in layout units. The toolbar is wider than the
    // window's 512 units: the field's left end shows.
    const auto at = run.out.find("found Page number at ");
    ASSERT_NE(at, std::string::npos) << run.out;
    int x = 0, y = 0, width = 0, height = 0;
    std::istringstream(run.out.substr(at + 21)) >> x >> y >> width >> height;
    ASSERT_LT(x + 4, XDisplay::width / 2);
    display->Xdotool({"mousemove", "--window", window, std::to_string(2 * (x + 4)),
                      std::to_string(2 * y + height), "click", "1"});
    ASSERT_TRUE(WaitForLog("script onFocus")) << Log();
    display->Xdotool({"type", "3"});
    display->Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitForLog("script onChange {\"message\":\"pageChanged|3|5\"}")) << Log();
}

TEST_F(QuilletWindowTest, TheApplicationsToolbarAndFieldsWorkThroughTheWindow) {
    StartDefault(document);
    const std::string name = std::filesystem::path(document).filename().string();
    EXPECT_EQ(display->Xdotool({"getwindowname", window}), name + " \u2014 Quillet\n");
    ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"loadComplete|5|")) << Log();
    // The log says when a person first saw the page.
    const std::string shownNote = "vellum: the first page reached the window ";
    EXPECT_TRUE(Log().find(shownNote) != std::string::npos || WaitForLog(shownNote)) << Log();

    const auto reference = HeadlessReference(app, {document},
                                             "wait-script onChange {\"message\":\"loadComplete\n"
                                             "find Next page\nfind Page number\n");
    ASSERT_EQ(reference.picture.width, XDisplay::width);
    ASSERT_EQ(reference.picture.height, XDisplay::height);
    // The toolbar's text and buttons exactly as drawn headless, the first page under it.
    const Picture shown = WaitForPicture([&](Picture const& p) {
        return Top(p, toolbarHeight) == Top(reference.picture, toolbarHeight) &&
               ShowsTheFirstPage(Below(p, toolbarHeight));
    });
    EXPECT_TRUE(Top(shown, toolbarHeight) == Top(reference.picture, toolbarHeight));
    EXPECT_TRUE(ShowsTheFirstPage(Below(shown, toolbarHeight)));

    {
        SCOPED_TRACE("step: the Next page button");
        Click(reference, "Next page");
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"pageChanged|2|5\"}")) << Log();
    }
    {
        SCOPED_TRACE("step: 4 typed into the page field");
        Click(reference, "Page number");
        ASSERT_TRUE(WaitForLog("script onFocus")) << Log();
        display->Xdotool({"type", "4"});
        display->Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitForLog("script onSubmitEditing {\"eventCount\":1,\"text\":\"4\"}"))
            << Log();
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"pageChanged|4|5\"}")) << Log();
        // The command reports the page at once; the view, once it has settled there and
        // rendered what it shows, reports it again (the command leaves the current page
        // to the view). Only then do the wheel's notches start from page 4.
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"pageChanged|4|5\"}")) << Log();
    }
    {
        SCOPED_TRACE("step: wheel notches down to the last page");
        // Notches a few at a time until the last page is reported: however the display
        // and a busy machine group them, each notch scrolls, and the page is reached.
        bool reached = false;
        for (int turn = 0; turn < 20 && !reached; ++turn) {
            display->Xdotool(
                {"mousemove", "--window", window, "512", "400", "click", "--repeat", "5", "5"});
            reached = WaitForLog("script onChange {\"message\":\"pageChanged|5|5\"}", 2s);
        }
        ASSERT_TRUE(reached) << Log();
    }
    {
        SCOPED_TRACE("step: Control and a wheel notch up");
        display->Xdotool({"keydown", "ctrl", "click", "4", "keyup", "ctrl"});
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"scale|")) << Log();
    }
}

TEST_F(QuilletWindowTest, ControlFFindsAWordAndAnOutlineEntryShowsItsPage) {
    fixtures::PdfFixtures files;
    const auto outlined = files.WithOutline("outline.pdf").string();
    StartDefault(outlined);
    ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"loadComplete|5|")) << Log();
    // Each of the five pages has the heading "Page N": five matches, one a page.
    const auto reference = HeadlessReference(
        app, {outlined},
        "wait-script onChange {\"message\":\"loadComplete\nkey f ctrl\nwait-script onFocus\n"
        "type page\nwait-event findComplete|5\nkey Enter\nkey Enter\nkey Enter\n"
        "wait-event findCurrent|4|4\nfind Contents\npress Contents\n"
        "wait-find Outline: Chapter 2\nfind Outline: Chapter 2\n");
    {
        SCOPED_TRACE("step: Control+F, a word and Enter three times");
        // A tap on the page first, so that the window has the keyboard.
        display->Xdotool({"mousemove", "--window", window, "640", "500", "click", "1"});
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"pageSingleTap|")) << Log();
        display->Xdotool({"key", "ctrl+f"});
        ASSERT_TRUE(WaitForLog("script onFocus")) << Log();
        display->Xdotool({"type", "page"});
        // Typed a letter at a time, each a search of its own: "pa" finds five too. The
        // search that counts is the one for the whole word.
        ASSERT_TRUE(WaitForLog("script onChange {\"eventCount\":4,\"text\":\"page\"}")) << Log();
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"findComplete|5\"}")) << Log();
        for (int i = 0; i < 3; ++i) {
            display->Xdotool({"key", "Return"});
        }
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"findCurrent|4|4\"}")) << Log();
    }
    {
        SCOPED_TRACE("step: the outline, shown and followed");
        Click(reference, "Contents");
        // "4 of 5" beside the field, the current match marked, the outline open: as the
        // same steps show headless. The Contents button itself is left out: the headless
        // run may draw it while its press still shows.
        const auto contents = reference.found.at("Contents");
        const auto outsideContents = [&](Picture p) {
            for (int y = contents[1]; y < contents[1] + contents[3]; ++y) {
                for (int x = contents[0]; x < contents[0] + contents[2]; ++x) {
                    uint8_t* rgb = p.rgb.data() + (size_t(y) * size_t(p.width) + size_t(x)) * 3;
                    rgb[0] = rgb[1] = rgb[2] = 0;
                }
            }
            return p;
        };
        const Picture expected = outsideContents(reference.picture);
        const Picture shown =
            WaitForPicture([&](Picture const& p) { return outsideContents(p) == expected; });
        EXPECT_TRUE(outsideContents(shown) == expected)
            << Differences(outsideContents(shown), expected, "quillet-find");
        bool marked = false;
        for (int y = toolbarHeight; y < shown.height && !marked; ++y) {
            for (int x = 0; x < shown.width && !marked; ++x) {
                const uint8_t* rgb = shown.At(x, y);
                // The current match's orange laid over the page's white.
                marked = rgb[0] == 255 && rgb[1] == 180 && rgb[2] == 105;
            }
        }
        EXPECT_TRUE(marked) << "no current match on screen";
        Click(reference, "Outline: Chapter 2");
        ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"pageChanged|4|5\"}")) << Log();
    }
}

TEST_F(QuilletWindowTest, APasswordTypedIntoTheWindowOpensAProtectedDocument) {
    const std::string locked = document + ".locked.pdf";
    ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(),
                         {"--password", "secret", locked, "3"})
                  .status,
              0);
    StartDefault(locked);
    ASSERT_TRUE(WaitForLog("script onChange {\"message\":\"error|Password required")) << Log();
    const auto reference = HeadlessReference(
        app, {locked}, "wait-script onChange {\"message\":\"error|\nfind Password\n");
    Click(reference, "Password");
    EXPECT_TRUE(WaitForLog("script onFocus")) << Log();
    display->Xdotool({"type", "secret"});
    display->Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitForLog("script onChange {\"message\":\"loadComplete|3|")) << Log();
    const Picture shown = WaitForPicture(
        [&](Picture const& p) { return ShowsTheFirstPage(Below(p, toolbarHeight)); });
    EXPECT_TRUE(ShowsTheFirstPage(Below(shown, toolbarHeight))) << "the prompt went away";
    std::filesystem::remove(locked);
}

// An app as React Native developers write one, driven through the window as a person
// would: clicks on a text field, a switch and a button, and typing. The window ends up
// showing exactly what the same steps show headless.
TEST_F(QuilletWindowTest, AnAppWrittenForReactNativeAnswersClicksAndTypingInTheWindow) {
    app.UseBundle("form");
    const auto reference = HeadlessReference(
        app, {document},
        // The name's line pushes what is below it down: found once it shows.
        "wait-find Name\npress Name\ntype abcdefgh\nwait-find Name is abcde\n"
        "find Done\nfind Subscribe\n"
        "press Done\nwait-find Focused none\npress Subscribe\nwait-find Subscribed\n");
    Start({}, {"QUILLET_LOG=debug"});
    // Drawn in the window, the name field's border where the reference found it: a click
    // finds the field.
    ASSERT_TRUE(WaitForLog("Running \"Quillet\"")) << Log();
    const auto [x, y, width, height] = reference.found.at("Name");
    const Picture drawn =
        WaitForPicture([&](Picture const& p) { return p.At(x, y + height / 2)[0] < 0xC0; });
    ASSERT_LT(drawn.At(x, y + height / 2)[0], 0xC0) << Log();
    Click(reference, "Name");
    ASSERT_TRUE(WaitForLog("script onFocus")) << Log();
    display->Xdotool({"type", "abcdefgh"});
    EXPECT_TRUE(WaitForLog("script onChange {\"eventCount\":5,\"text\":\"abcde\"}")) << Log();
    Click(reference, "Done");
    EXPECT_TRUE(WaitForLog("script onBlur")) << Log();
    Click(reference, "Subscribe");
    EXPECT_TRUE(WaitForLog("script onChange {\"value\":true}")) << Log();

    Picture shown = WaitForPicture([&](Picture const& p) { return p == reference.picture; });
    EXPECT_TRUE(shown == reference.picture)
        << Differences(shown, reference.picture, "quillet-form") << "\n"
        << Log();
}

// An app that keeps the UI thread busy without pause (its timer recolours 2,400 views on
// every turn) still hears each click: input is read between bounded turns of its work.
// The time from each click to the script's handler is printed.
TEST_F(QuilletWindowTest, ClicksAreHeardWhileTheScriptFloodsTheUIThread) {
    app.UseBundle("flood");
    Start({}, {});
    ASSERT_TRUE(WaitForLog("Running \"Quillet\"")) << Log();
    // The button is drawn (#4488cc) once the app shows.
    const Picture drawn = WaitForPicture([](Picture const& p) { return p.At(20, 20)[2] == 0xcc; });
    ASSERT_EQ(drawn.At(20, 20)[2], 0xcc) << Log();
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        const auto clicked = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        display->Xdotool({"mousemove", "--window", window, "100", "50", "click", "1"});
        ASSERT_TRUE(WaitForLog("pressed at ")) << Log();
        const auto log = Log();
        const auto heard = std::stoll(log.substr(logSeen, log.find('\n', logSeen) - logSeen));
        std::cout << "click to the script's handler: " << heard - clicked << " ms\n";
    }
}

} // namespace
