#include "ViewerSession.h"
#include "many_pages.h"
#include "pdf_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <string>
#include <vector>

using automation::ScriptError;
using automation::ViewerSession;

namespace {

class ViewerSessionTest : public testing::Test {
protected:
    fixtures::PdfFixtures files;
    std::ostringstream out;
    ViewerSession session{out, std::chrono::milliseconds(5000)};

    void Run(std::string const& script) {
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line) && !session.QuitRequested()) {
            session.Execute(line);
        }
    }

    std::string Letters(int count) {
        return files.Document("doc.pdf", std::vector<fixtures::PageShape>(count)).string();
    }
};

TEST_F(ViewerSessionTest, PrintsEveryEventInOrder) {
    Run("# a comment, then a blank line\n\n"
        "size 800 600\n"
        "props {\"path\": \"" +
        Letters(10) +
        "\", \"scale\": 1, \"fitPolicy\": -1}\n"
        "wait-event loadComplete\n"
        "command setPage [4]\n"
        "wait-event pageChanged|4\n"
        "wait-idle\n"
        "props {\"scale\": 1.5}\n"
        "wait-idle\n"
        "quit\n"
        "props {\"scale\": 3}\n");
    EXPECT_EQ(out.str(), "event pageChanged|1|10\n"
                         "event loadComplete|10|612|792|\n"
                         "event pageChanged|4|10\n"
                         // the view settles on page 4, which the tracking reports as current
                         "event pageChanged|4|10\n"
                         "event scale|1.500000\n");
}

TEST_F(ViewerSessionTest, InputCommandsReachTheViewer) {
    Run("size 800 600\n"
        "props {\"path\": \"" +
        Letters(10) +
        "\", \"scale\": 1, \"fitPolicy\": -1}\n"
        "wait-event loadComplete\n"
        "scroll 0 2124\n"
        "wait-event pageChanged|4\n"
        "tap 100 250\n" // content 2374: still on page 3, though page 4 is current
        "wait-event pageSingleTap\n"
        "doubletap 10 10\n"
        "wait-event scale|1.2\n"
        "wheel -120 ctrl\n"
        "wait-event scale|1.0\n"
        "wheel 40 ctrl\n"
        "wait-idle\n");
    EXPECT_EQ(session.Messages(),
              (std::vector<std::string>{"pageChanged|1|10", "loadComplete|10|612|792|",
                                        "pageChanged|4|10", "pageSingleTap|3|100|250",
                                        "scale|1.200000", "scale|1.000000"}));
}

TEST_F(ViewerSessionTest, FindReportsWindowBounds) {
    Run("size 800 600\n"
        "props {\"path\": \"" +
        Letters(3) +
        "\", \"scale\": 1, \"fitPolicy\": -1}\n"
        "wait-event loadComplete\n"
        "wait-idle\n"
        "find PDF Page 2\n");
    // Centred in 800: (800 - 612) / 2 = 94; the second slot starts at 812, plus the margin.
    EXPECT_NE(out.str().find("found PDF Page 2 at 94 822 612 792\n"), std::string::npos)
        << out.str();
    EXPECT_THROW(session.Execute("find PDF Page 9"), ScriptError);
}

TEST_F(ViewerSessionTest, ScreenshotWritesThePictureOfTheWindow) {
    const auto shot = files.Dir() / "shot.png";
    Run("size 320 200\n"
        "props {\"path\": \"" +
        Letters(2) +
        "\", \"scale\": 0.25, \"fitPolicy\": -1, "
        "\"backgroundColor\": 4278190335}\n"
        "wait-event loadComplete\n"
        "screenshot " +
        shot.string() + "\n");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << image.message;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // The corner is the blue background; the centre column holds a page.
    EXPECT_EQ(pixels[0], 0xFF);
    EXPECT_EQ(pixels[1], 0x00);
    EXPECT_EQ(pixels[2], 0x00);
    const size_t centre = (10 * 320 + 160) * 4;
    EXPECT_EQ(pixels[centre + 0], 0xFF) << "white page paper";
    EXPECT_EQ(pixels[centre + 2], 0xFF);
}

// The sample document is what a newcomer opens first: its pages must look like text,
// not carry the test fixtures' black square over their lower-left quarter.
TEST_F(ViewerSessionTest, SampleDocumentPagesShowNoBlackBlock) {
    const auto sample = files.Dir() / "sample.pdf";
    const auto shot = files.Dir() / "sample.png";
    // The tests run in the application folder, where the tool is built.
    ASSERT_EQ(std::system(("./sample-pdf '" + sample.string() + "' 5").c_str()), 0);
    Run("size 1280 800\n"
        "props {\"path\": \"" +
        sample.string() +
        "\"}\n"
        "wait-event loadComplete\n"
        "command setPage [3]\n"
        "wait-event pageChanged|3\n"
        "screenshot " +
        shot.string() + "\n");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << image.message;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));

    // Glyph strokes are a few pixels wide; a 24 x 24 block of black is no text.
    constexpr uint32_t block = 24;
    for (uint32_t y = 0; y + block <= image.height; y += block / 2) {
        for (uint32_t x = 0; x + block <= image.width; x += block / 2) {
            bool allBlack = true;
            for (uint32_t dy = 0; dy < block && allBlack; ++dy) {
                for (uint32_t dx = 0; dx < block && allBlack; ++dx) {
                    allBlack = grey[(y + dy) * image.width + x + dx] < 32;
                }
            }
            ASSERT_FALSE(allBlack) << "a black block at " << x << "," << y;
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the million-page load alone takes minutes (the engine
// reads a million page objects); 100,000 pages still showed a drift of 78,128 px.
constexpr uint32_t kManyPages = 100'000;
#else
constexpr uint32_t kManyPages = 1'000'000;
#endif

TEST(ViewerSessionPositions, TheLastOfManyPagesLiesAtTheTopAfterSetPage) {
    fixtures::PdfFixtures files;
    const auto path = files.Dir() / "many.pdf";
    fixtures::WriteManyPages(path, kManyPages);
    const std::string last = std::to_string(kManyPages);
    std::ostringstream out;
    // A million pages take tens of seconds to load in a Debug build.
    ViewerSession session{out, std::chrono::seconds(300)};
    std::istringstream script("size 1024 768\n"
                              "props {\"path\": \"" +
                              path.string() +
                              "\"}\n"
                              "wait-event loadComplete\n"
                              "command setPage [" +
                              last +
                              "]\n"
                              "wait-event pageChanged|" +
                              last +
                              "\n"
                              "find PDF Page " +
                              last + "\n");
    for (std::string line; std::getline(script, line);) {
        session.Execute(line);
    }
    // The whole page fits: scale 768 / (792 + 2 x 10), so pages of 578 x 749 px with a
    // margin of 9 around each. The last slot starts at 767 x (n - 1), 1 px past the end
    // of the scroll range (767 x n - 768), so the page shows 1 + 9 px below the window's
    // top.
    EXPECT_NE(out.str().find("found PDF Page " + last + " at 223 10 578 749\n"), std::string::npos)
        << out.str();
}

TEST_F(ViewerSessionTest, JsonNestedTooDeepIsRefusedAndTheViewerStillAnswers) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    try {
        session.Execute("props {\"path\": " + deep + "}");
        ADD_FAILURE() << "a 100,000-deep value was taken";
    } catch (ScriptError const& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 1000 levels"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(session.Execute("command setPage " + deep), ScriptError);
    Run("props {\"path\": \"" + Letters(2) +
        "\"}\n"
        "wait-event loadComplete\n");
    EXPECT_EQ(session.Messages(),
              (std::vector<std::string>{"pageChanged|1|2", "loadComplete|2|612|792|"}));
}

TEST_F(ViewerSessionTest, MalformedLinesFailWithAClearText) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"size 800", "usage: size"},
        {"size -1 5", "WIDTH must be"},
        {"size abc 5", "WIDTH must be"},
        {"props", "usage: props"},
        {"props {\"path\": ", "invalid JSON"},
        {"props [1, 2]", "props takes a JSON object"},
        {"command", "usage: command"},
        {"command setPage [", "invalid JSON"},
        {"wait-event", "usage: wait-event"},
        {"tap 1", "usage: tap"},
        {"wheel lots", "usage: wheel"},
        {"wheel 120 shift", "usage: wheel"},
        {"screenshot", "usage: screenshot"},
        {"screenshot /no/such/folder/x.png", "cannot write"},
    };
    for (auto const& c : cases) {
        try {
            session.Execute(c.line);
            ADD_FAILURE() << c.line << " was accepted";
        } catch (ScriptError const& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.line << " -> " << e.what();
        }
    }
}

TEST(ViewerSession, EveryCommandTheHelpListsIsOneTheSessionKnows) {
    std::ostringstream out;
    ViewerSession quick(out, std::chrono::milliseconds(50));
    std::istringstream help(automation::commandHelp);
    std::vector<std::string> listed;
    for (std::string line; std::getline(help, line);) {
        // A command's line starts with two blanks and its name; the lines that go on
        // with its text are indented further.
        if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ') {
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    ASSERT_FALSE(listed.empty());
    for (auto const& name : listed) {
        try {
            quick.Execute(name);
        } catch (ScriptError const& e) {
            EXPECT_EQ(std::string(e.what()).find("unknown command"), std::string::npos) << name;
        }
    }
}

TEST(ViewerSession, WaitEventTimesOut) {
    std::ostringstream out;
    ViewerSession quick(out, std::chrono::milliseconds(50));
    EXPECT_THROW(quick.Execute("wait-event loadComplete"), ScriptError);
}

} // namespace
