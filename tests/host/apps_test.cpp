// Apps as React Native developers write them (tests/apps), each bundled on its own and run
// by the real quillet: a person's taps and typing go in through automation, and what the
// app shows comes back through the accessible names its views carry, and its pixels.

#include "AppFolder.h"
#include "RunProgram.h"
#include "local_server.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace host_test;
using testing::HasSubstr;

namespace {

struct App {
    const char* name;
    // What follows the automation script on the command line.
    std::vector<std::string> launch;
    // What a person does; every wait-find must be met.
    const char* script;
    // Lines the run prints, beyond the names it found.
    std::vector<std::string> prints = {};
};

TEST(AppsTest, AppsWrittenForReactNativeRunAndAnswerTheUser) {
    AppFolder documents;
    const auto pdf = (documents.Path() / "five.pdf").string();
    ASSERT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {pdf, "5"}).status, 0);

    const App apps[] = {
        {"counter",
         {},
         "wait-find Count 0\n"
         "press Increment\nwait-find Count 1\n"
         "press Increment\nwait-find Count 2\n"
         "press Reset\nwait-find Count 0\n"
         "wait-find Ticked three times\n"},
        // A development bundle: React's checks, the development overlay, and the
        // development tools' connection, which fails as no network is reachable.
        {"counter-dev",
         {},
         "wait-find Count 0\npress Increment\nwait-find Count 1\nwait-find Ticked three times\n"},
        {"form",
         {},
         // A length limit, a field that takes no typing, a multiline one, a Switch, and the
         // keyboard dismissed.
         "wait-find Name\npress Name\nwait-find Focused name\ntype abcdefgh\nwait-find Name is "
         "abcde\n"
         "press Fixed\ntype zz\n"
         "press Notes\ntype one\nkey Enter\ntype two\nwait-find Notes are \"one\\ntwo\"\n"
         "press Subscribe\nwait-find Subscribed\n"
         "press Name\nwait-find Focused name\npress Done\nwait-find Focused none\n"
         "find Name is abcde\n"},
        {"list",
         {},
         "wait-find Row 0\nwait-find End reached 0 times\n"
         "wheel -12000\nwait-find Row 150\n"
         // To the end: the last row shows and the list says its end was reached once.
         "wheel -1200000\nwait-find Row 9999\nwait-find End reached 1 times\n"},
        {"device",
         {},
         // Idle only once the box's fade has come to its end: wholly red.
         "wait-find State active\nwait-idle\npixel 70 122\n"
         "wait-find Window 1280x800\nwait-find Faded in\n"
         "wait-find Socket failed, closed 1006\n"
         "wait-find Clipboard copied text\nwait-find Links web true, file false\n"
         "size 900 700\nwait-find Window 900x700\n",
         {"pixel 70 122 #ff0000"}},
        {"modal",
         {},
         "wait-find Shown 0 times\npress Open\nwait-find Shown 1 times\nwait-idle\n"
         "pixel 5 5\npixel 640 400\n"
         // A tap on what lies below reaches nothing while the Modal shows.
         "tap 100 500\nwait-idle\nfind Closed by nothing\n"
         "press Close\nwait-find Closed by its button\n"
         "press Open\nwait-find Shown 2 times\nkey Escape\nwait-find Closed by Escape\n"
         "tap 100 500\nwait-find Closed by a tap below\n",
         // Its half-black backdrop over the whole window, from the window's corner, with its
         // white dialog in the middle.
         {"pixel 5 5 #7f7f7f", "pixel 640 400 #ffffff"}},
        {"alert",
         {},
         "wait-find Heard nothing\npress Ask\nwait-find Delete\nwait-idle\npixel 5 5\n"
         "press Delete\nwait-find Heard Delete\n"
         "press Ask\nwait-find Cancel\nkey Escape\nwait-find Heard Cancel\n"
         "press Prompt\nwait-find OK\ntype Ada\nkey Enter\nwait-find Heard Hello Ada\n"
         "press Notice\nwait-find OK\nkey Escape\nwait-find Heard dismissed\n",
         // The window dimmed under the dialog.
         {"pixel 5 5 #999999"}},
        // A Picker that is disabled, or has no items, opens nothing: the next key goes to
        // the one that keeps focus.
        {"picker",
         {},
         "wait-find Language\npress Language\nwait-find JavaScript\npress JavaScript\n"
         "wait-find Chosen js\npress Fixed\npress Empty\nwait-idle\nfind Chosen js\n"},
        {"react",
         {},
         "wait-find Theme dark\nwait-find Caught broken child\nwait-find Loaded later\n"},
        {"pdf",
         {pdf},
         "wait-find Showing page 1 of 5\nwait-find Page 5\n"
         "press Page 3\nwait-find Showing page 3 of 5\n"},
        {"reading-list",
         {},
         "wait-find 4 to read\npress New title\ntype Middlemarch\npress Add\nwait-find 5 to "
         "read\n"
         "press Read Middlemarch\nwait-find 4 to read\n"
         // What is read hides with its switch.
         "wait-find 7 shown\npress Hide read\nwait-find 4 shown\n"},
        {"styles",
         {},
         "wait-idle\n"
         "pixel 140 40\npixel 40 40\n"
         "pixel 5 85\npixel 75 155\n"
         "pixel 320 14\npixel 302 22\n"
         "pixel 60 240\n"
         "pixel 250 250\npixel 270 270\n"
         "pixel 420 40\n"
         "pixel 450 140\npixel 450 160\n"
         "pixel 403 230\npixel 430 203\npixel 430 230\n",
         {// Moved, scaled about its centre, and turned: a diamond whose corners stay white.
          "pixel 140 40 #ff0000", "pixel 40 40 #ffffff", "pixel 5 85 #00ff00",
          "pixel 75 155 #00ff00", "pixel 320 14 #0000ff", "pixel 302 22 #ffffff",
          // The higher zIndex is over the later sibling.
          "pixel 60 240 #ff0000",
          // overflow: hidden cuts the child at its parent's edge.
          "pixel 250 250 #ffff00", "pixel 270 270 #ffffff",
          // display: none draws nothing; aspectRatio gives a 100-wide box half its height.
          "pixel 420 40 #ffffff", "pixel 450 140 #ff00ff", "pixel 450 160 #ffffff",
          // A border on two sides, each its own colour.
          "pixel 403 230 #ff0000", "pixel 430 203 #00ff00", "pixel 430 230 #ffffff"}},
    };
    for (auto const& app : apps) {
        AppFolder folder;
        folder.UseBundle(app.name);
        const auto run = folder.Automate(app.launch, app.script);
        EXPECT_EQ(run.status, 0) << app.name << ":\n" << run.err << run.out;
        for (auto const& line : app.prints) {
            EXPECT_THAT(run.out, HasSubstr(line + "\n")) << app.name;
        }
    }
}

} // namespace

// fetch, XMLHttpRequest and WebSocket reach a server on 127.0.0.1 for real.
TEST(AppsTest, AnAppTalksToAServerOverHttpAndWebSocket) {
    test_net::LocalServer server([](test_net::Exchange& e) {
        const auto& target = e.request().target;
        if (target == "/json") {
            e.Respond(200, {{"Content-Type", "application/json"}}, R"({"greeting":"hello"})");
        } else if (target == "/echo") {
            e.Respond(200, {}, "got " + e.request().body);
        } else if (target == "/big") {
            e.Respond(200, {}, std::string(100000, 'b'));
        } else if (target == "/socket" && e.AcceptWebSocket()) {
            while (auto message = e.ReadMessage()) {
                if (message->opcode == 8) {
                    e.SendClose(1000, "");
                    return;
                }
                e.SendFrame(1, "echo " + message->payload);
            }
        } else {
            e.Respond(404, {}, "");
        }
    });
    AppFolder folder;
    folder.UseBundle("network");
    const auto run = folder.Automate({server.Url("")}, "wait-find json: hello\n"
                                                       "wait-find post: 200 got ping\n"
                                                       "wait-find missing: 404\n"
                                                       "wait-find refused: Network request failed\n"
                                                       "wait-find xhr: 200 100000 with progress\n"
                                                       "wait-find socket: echo hello\n"
                                                       "wait-find closed: 1000\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
}

// Image: an asset in each resize mode, tinted and rounded; a file, a download, a data:
// address; what fails says why; the loader's getSize, prefetch and queryCache.
TEST(AppsTest, AnAppShowsImagesFromItsBundleFilesAndTheNetwork) {
    AppFolder folder;
    folder.UseBundle("images");
    const auto jpeg = (folder.Path() / "photo.jpg").string();
    ASSERT_EQ(RunProgram("/bin/sh", {"-c", "convert -size 16x8 xc:'#00ff00' \"$0\"", jpeg}).status,
              0);
    const auto broken = (folder.Path() / "broken.png").string();
    folder.Write("broken.png", "not an image at all");
    std::string halves;
    for (auto const& entry :
         std::filesystem::recursive_directory_iterator(folder.Path() / "assets")) {
        if (entry.path().filename() == "halves.png") {
            std::ifstream in(entry.path(), std::ios::binary);
            halves.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    ASSERT_FALSE(halves.empty()) << "the bundle's asset was not written beside it";
    test_net::LocalServer server([&](test_net::Exchange& e) {
        if (e.request().target == "/remote.png" || e.request().target == "/prefetched.png") {
            e.Respond(200, {{"Content-Type", "image/png"}}, halves);
        } else {
            e.Respond(404, {}, "");
        }
    });
    const auto run = folder.Automate(
        {server.Url("") + " " + jpeg + " " + broken},
        "wait-find asset: 20x10\nwait-find file: 16x8\n"
        "wait-find remote: 20x10\nwait-find data: 2x2\n"
        "wait-find started: yes\nwait-find ended: yes\n"
        "wait-find progress: seen\nwait-find size: 20x10\n"
        "wait-find cache: true 1 memory\n"
        "wait-find missing: the image could not be downloaded: the server answered 404\n"
        "wait-find broken: The image is neither PNG nor JPEG, the formats "
        "shown here. (" +
            broken +
            ")\n"
            "wait-idle\n"
            "pixel 10 20\npixel 70 20\n"
            "pixel 140 5\npixel 110 40\npixel 170 40\n"
            "pixel 210 40\npixel 270 40\n"
            "pixel 310 40\npixel 335 40\npixel 345 40\n"
            "pixel 405 5\npixel 415 5\npixel 425 15\n"
            "pixel 505 10\npixel 535 10\n"
            "pixel 601 1\npixel 610 40\n"
            "pixel 105 110\npixel 135 110\npixel 210 110\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string expected[] = {
        // Stretched: red then blue across the box.
        "pixel 10 20 #ff0000", "pixel 70 20 #0000ff",
        // Contained: the yellow ground above the image, which keeps its proportions.
        "pixel 140 5 #ffff00", "pixel 110 40 #ff0000", "pixel 170 40 #0000ff",
        // Covered: both halves cropped to the box.
        "pixel 210 40 #ff0000", "pixel 270 40 #0000ff",
        // Centred at its own size.
        "pixel 310 40 #ffff00", "pixel 335 40 #ff0000", "pixel 345 40 #0000ff",
        // Tiled at its own size.
        "pixel 405 5 #ff0000", "pixel 415 5 #0000ff", "pixel 425 15 #ff0000",
        // Tinted: every pixel of it green.
        "pixel 505 10 #00ff00", "pixel 535 10 #00ff00",
        // Rounded: the corner cut away to the screen's white.
        "pixel 601 1 #ffffff", "pixel 610 40 #ff0000",
        // Downloaded, and from a data: address.
        "pixel 105 110 #ff0000", "pixel 135 110 #0000ff", "pixel 210 110 #00ff00"};
    for (auto const& line : expected) {
        EXPECT_THAT(run.out, HasSubstr(line + "\n"));
    }
}
