// The application's window on a desktop, through the real quillet on a private X display
// and through its script's QuilletWindow module: the title as window managers read it,
// resizing, full screen, files dropped on it by a drag-and-drop source, and closing it; and
// what the same module and React Native's Appearance do headless.

#include "AppFolder.h"
#include "RunProgram.h"
#include "WindowTest.h"
#include "XDisplay.h"
#include "XdndSource.h"
#include "platform/foundation/file_uri.h"
#include "platform/storage/file_system_name.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace host_test;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

bool IsRed(uint8_t const* p) {
    return p[0] == 0xff && p[1] == 0 && p[2] == 0;
}

bool IsWhite(uint8_t const* p) {
    return p[0] == 0xff && p[1] == 0xff && p[2] == 0xff;
}

// The window app's area as drawn at `width` by `height`: edged in red on every side, white
// within.
bool AreaDrawnAt(Picture const& p, int width, int height) {
    return p.width == width && p.height == height && IsRed(p.At(1, height / 2)) &&
           IsRed(p.At(width - 2, height / 2)) && IsRed(p.At(width / 2, height - 2)) &&
           IsWhite(p.At(width - 10, height / 2)) && IsWhite(p.At(width / 2, height - 10));
}

class DesktopWindowTest : public WindowTest {
protected:
    // The window app (tests/apps/window) on `arguments`: it prints each layout of its area
    // ("layout WxH"), each file dropped ("dropped PATH") and the full-screen state it hears.
    void StartWindowApp(std::vector<std::string> arguments = {}) {
        app.UseBundle("window");
        Start(std::move(arguments), {});
    }

    // Where the app's buttons lie: they keep their place at any size of the window.
    Reference Buttons() {
        return HeadlessReference(app, {},
                                 "wait-find Full screen false\nfind Full screen false\n"
                                 "find Rename\n");
    }

    // The window's _NET_WM_NAME once it is `expected`; what it was last after the patience.
    std::string WaitForTitle(std::string const& expected) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::string title = display->TextProperty(window, "_NET_WM_NAME").second;
        while (title != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            title = display->TextProperty(window, "_NET_WM_NAME").second;
        }
        return title;
    }
};

TEST_F(DesktopWindowTest, TheTitleReachesWindowManagersExactlyInUTF8AndAsLatin1) {
    struct Title {
        const char* document;
        const char* utf8;
        const char* latin1;
    };
    const Title titles[] = {
        {"sample.pdf", "sample.pdf \u2014 Quillet", "sample.pdf ? Quillet"},
        {"caf\u00e9 \u00fcber.pdf", "caf\u00e9 \u00fcber.pdf \u2014 Quillet",
         "caf\xe9 \xfc"
         "ber.pdf ? Quillet"},
        // Beyond Latin-1, and beyond the first plane (two UTF-16 units, one mark).
        {"\u65e5\u672c \U0001d11e.pdf", "\u65e5\u672c \U0001d11e.pdf \u2014 Quillet",
         "?? ?.pdf ? Quillet"},
    };
    for (auto const& title : titles) {
        SCOPED_TRACE(title.document);
        StartWindowApp({(app.Path() / title.document).string()});
        EXPECT_EQ(display->TextProperty(window, "_NET_WM_NAME"),
                  (std::pair<std::string, std::string>{"UTF8_STRING", title.utf8}));
        EXPECT_EQ(display->TextProperty(window, "WM_NAME"),
                  (std::pair<std::string, std::string>{"STRING", title.latin1}));
        display->Close(window);
        ASSERT_EQ(WaitForExit(), 0) << Log();
    }

    // The script names the window itself.
    StartWindowApp();
    Click(Buttons(), "Rename");
    EXPECT_EQ(WaitForTitle("Renamed \u2014 Quillet \u2713"), "Renamed \u2014 Quillet \u2713");
    EXPECT_EQ(display->TextProperty(window, "WM_NAME").second, "Renamed ? Quillet ?");
}

TEST_F(DesktopWindowTest, AResizedWindowIsLaidOutAndDrawnAtItsNewSize) {
    StartWindowApp();
    ASSERT_TRUE(WaitForLog("script: layout 1024x768")) << Log();
    display->Resize(window, 800, 660);
    ASSERT_TRUE(WaitForLog("script: layout 800x660")) << Log();
    const Picture shown = WaitForPicture([](Picture const& p) { return AreaDrawnAt(p, 800, 660); });
    EXPECT_TRUE(AreaDrawnAt(shown, 800, 660)) << shown.width << " x " << shown.height;
}

// Xvfb runs no window manager: the window covers the screen itself, as on a kiosk's server.
TEST_F(DesktopWindowTest, FullScreenCoversTheScreenAndTheLayoutFollowsItThereAndBack) {
    StartWindowApp();
    ASSERT_TRUE(WaitForLog("script: layout 1024x768")) << Log();
    const Reference buttons = Buttons();
    display->Resize(window, 800, 660);
    display->Xdotool({"windowmove", window, "40", "30"});
    ASSERT_TRUE(WaitForLog("script: layout 800x660")) << Log();

    Click(buttons, "Full screen false");
    ASSERT_TRUE(WaitForLog("script: full screen true")) << Log();
    ASSERT_TRUE(WaitForLog("script: layout 1024x768")) << Log();
    EXPECT_EQ(display->Geometry(window),
              (std::array<int, 4>{0, 0, XDisplay::width, XDisplay::height}));
    const Picture covering = WaitForPicture(
        [](Picture const& p) { return AreaDrawnAt(p, XDisplay::width, XDisplay::height); });
    EXPECT_TRUE(AreaDrawnAt(covering, XDisplay::width, XDisplay::height));

    // The same button, now "Full screen true", brings the window back where it was.
    Click(buttons, "Full screen false");
    ASSERT_TRUE(WaitForLog("script: full screen false")) << Log();
    ASSERT_TRUE(WaitForLog("script: layout 800x660")) << Log();
    EXPECT_EQ(display->Geometry(window), (std::array<int, 4>{40, 30, 800, 660}));
}

TEST_F(DesktopWindowTest, FilesDroppedOnTheWindowReachTheScriptOneEventAFile) {
    StartWindowApp();
    ASSERT_TRUE(WaitForLog("script: layout 1024x768")) << Log();
    const auto folder = app.Path() / "dropped";
    std::filesystem::create_directory(folder);
    // A name with a blank, one in UTF-8, and one in Latin-1 (a byte that is no UTF-8).
    const std::string names[] = {"a b.pdf", "caf\u00e9.pdf", "caf\xe9.pdf"};
    std::string uris;
    for (auto const& name : names) {
        std::ofstream(folder / name) << "%PDF-1.4\n";
        uris += platform::foundation::FileUriOf(folder / name) + "\r\n";
        // What names no local file is passed over: a remote one, a comment line.
        if (&name == &names[0]) {
            uris += "https://example.org/remote.pdf\r\n# a comment\r\n";
        }
    }

    const auto outcome = DropUris(display->Name(), std::stoul(window), uris, patience);
    EXPECT_EQ(outcome.version, 5);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.action, "XdndActionCopy");
    EXPECT_EQ(outcome.requested, std::vector<std::string>{"text/uri-list"});
    EXPECT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.succeeded);
    for (auto const& name : names) {
        // The script has a name's bytes that are no UTF-8 as characters U+EF00 + byte.
        const std::string path =
            platform::to_string(platform::storage::FromFileSystemName((folder / name).string()));
        EXPECT_TRUE(WaitForLog("script: dropped " + path + "\n")) << path << "\n" << Log();
    }

    // A drop after it: one more event, and none came between for the remote file.
    const auto later = folder / "later.pdf";
    std::ofstream(later) << "%PDF-1.4\n";
    EXPECT_TRUE(DropUris(display->Name(), std::stoul(window),
                         platform::foundation::FileUriOf(later) + "\r\n", patience)
                    .finished);
    ASSERT_TRUE(WaitForLog("script: dropped " + later.string() + "\n")) << Log();
    const std::string log = Log();
    size_t drops = 0;
    for (size_t at = log.find("script: dropped "); at != std::string::npos;
         at = log.find("script: dropped ", at + 1)) {
        ++drops;
    }
    EXPECT_EQ(drops, 4u) << log;
}

// Headless, through the automation language: the state is kept and changes nothing else, a
// dropped file reaches the script as a real drop does, and close() ends the application as
// closing its window does.
TEST(WindowModuleTest, HeadlessTheModuleKeepsItsStateHearsDropsAndCloses) {
    AppFolder app;
    app.UseBundle("window");
    const auto run =
        app.Automate({}, "wait-find Area 1280x800\n"
                         "press Full screen false\nwait-find Full screen true\nfind Area 1280x800\n"
                         "press Full screen true\nwait-find Full screen false\n"
                         "drop /tmp/a b.pdf\nwait-find Dropped 1 /tmp/a b.pdf\n"
                         "drop /tmp/c.pdf\nwait-find Dropped 2 /tmp/c.pdf\n"
                         "press Close\nwait-idle\nfind Never reached\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found Area 1280x800 at 0 0 1280 800\n"));
    EXPECT_THAT(run.err, HasSubstr("script: full screen true\nscript: full screen false\n"));
}

// A title that is no text is the script's mistake: refused, and said on the log.
TEST(WindowModuleTest, ATitleThatIsNoTextIsRefusedWithTheReason) {
    AppFolder app;
    app.UseBundle("window");
    const auto run =
        app.Automate({}, "wait-find Misname\npress Misname\nwait-idle\nfind Misname\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("QuilletWindow.setTitle failed: QuilletWindow.setTitle takes "
                                   "a string"));
}

// React Native's Appearance has the desktop's colour scheme from where it can be read: none
// of these depends on this machine's own settings.
TEST(WindowModuleTest, AppearanceHasTheColourSchemeFromWhereItCanBeRead) {
    AppFolder app;
    app.UseBundle("window");
    // A gsettings of the test's own, found first on PATH.
    const auto tools = app.Path() / "tools";
    std::filesystem::create_directory(tools);
    auto settings = [&](std::string const& body) {
        const auto program = tools / "gsettings";
        std::ofstream(program) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    };
    const std::string path = "PATH=" + tools.string() + ":" + std::getenv("PATH");
    struct Case {
        const char* what;
        const char* gsettings;
        std::vector<std::string> environment;
        const char* scheme;
    };
    const Case cases[] = {
        {"the variable first",
         "echo \"'prefer-dark'\"",
         {"QUILLET_COLOR_SCHEME=light", "GTK_THEME=Adwaita:dark"},
         "light"},
        {"the variable", "echo \"'default'\"", {"QUILLET_COLOR_SCHEME=dark"}, "dark"},
        {"a GTK theme's dark variant",
         "echo \"'default'\"",
         {"QUILLET_COLOR_SCHEME=", "GTK_THEME=Adwaita:dark"},
         "dark"},
        {"GNOME's setting",
         "[ \"$*\" = 'get org.gnome.desktop.interface color-scheme' ] && "
         "echo \"'prefer-dark'\"",
         {"QUILLET_COLOR_SCHEME=", "GTK_THEME=Adwaita"},
         "dark"},
        {"GNOME's setting, light",
         "echo \"'prefer-light'\"",
         {"QUILLET_COLOR_SCHEME=", "GTK_THEME="},
         "light"},
        {"a variable of no meaning",
         "echo \"'prefer-dark'\"",
         {"QUILLET_COLOR_SCHEME=purple", "GTK_THEME="},
         "dark"},
        {"a failing gsettings",
         "echo \"'prefer-dark'\"; exit 1",
         {"QUILLET_COLOR_SCHEME=", "GTK_THEME="},
         "light"},
        {"a gsettings that never answers",
         "exec sleep 60",
         {"QUILLET_COLOR_SCHEME=", "GTK_THEME="},
         "light"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        settings(c.gsettings);
        auto environment = c.environment;
        environment.push_back(path);
        const auto run =
            app.Automate({}, std::string("wait-find Scheme ") + c.scheme + "\n", environment);
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

} // namespace
