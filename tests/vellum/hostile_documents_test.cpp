/*
 * Feeds damaged and extreme PDF files to the viewer and checks that each ends in an exact list of
 * events, with an image for every page record. The files are written by the fixture, and one
 * control loads them one after another, so a failure must also leave it able to take the next. A
 * second test compares decoded pixels, to show that a page tree with a wrong count still leads to
 * the right page.
 */
#include "ViewerHarness.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/ui/image.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

// The helper takes a page number counted from 1 and returns decoded pixels. If no bitmap arrived
// it records a failure and returns an empty buffer, so the caller can go on without reading a null
// source.
class HostileDocumentsTest : public testing_support::ViewerHarness {
protected:
    // The pixels page `number` shows after going to it.
    imaging::PixelBuffer ShownAfterSetPage(int number) {
        Command(u"setPage", JSValueArray{number});
        ui.RunUntilIdle();
        auto const& page = inspect.Pages().at(static_cast<size_t>(number - 1));
        EXPECT_TRUE(page.image->Source()) << "page " << number << " was rendered";
        return page.image->Source() ? page.image->Source()->Decode() : imaging::PixelBuffer{};
    }
};

TEST_F(HostileDocumentsTest, EachGivesItsExactEventsAndEveryPageGetsAPixel) {
    const auto twelve = Letters("twelve.pdf", 12);
    const size_t size = std::filesystem::file_size(twelve);
    const fixtures::PageShape letter;
    struct Case {
        const char* label;
        // Each file is made only when its case runs. The lambdas capture by reference, so the
        // source path, its size and the letter shape must outlive the loop.
        std::function<std::filesystem::path()> make;
        Strings events;
    };
    const Strings invalid{"error|Document is not a valid PDF."};
    const Case cases[] = {
        // Cut inside the objects: the page tree leads to pages that are gone.
        {"truncated to a quarter", [&] { return files.Truncated("q.pdf", twelve, size / 4); },
         invalid},
        {"truncated to a half", [&] { return files.Truncated("h.pdf", twelve, size / 2); },
         invalid},
        {"truncated to three quarters",
         [&] { return files.Truncated("tq.pdf", twelve, size * 3 / 4); }, invalid},
        // Cut inside the cross-reference table: the engine rebuilds it from the objects,
        // which are all there.
        {"truncated in its cross-reference table",
         [&] { return files.Truncated("x.pdf", twelve, size - 200); },
         {"pageChanged|1|12", "loadComplete|12|612|792|"}},
        {"without a catalog", [&] { return files.WithoutCatalog("nocat.pdf"); }, invalid},
        {"wrong inner /Count",
         [&] { return files.WrongInnerCount("count.pdf"); },
         {"pageChanged|1|18", "loadComplete|18|612|792|"}},
        {"14400 x 3 pt page",
         [&] {
             // Fitting 14400 points and two spacings into 800 pixels gives a scale of about 0.055,
             // so the height of 3 comes to less than a pixel and must be raised to 1.
             return files.Document("wide.pdf", {{14400, 3}, letter});
         },
         {"pageChanged|1|2", "loadComplete|2|14400|3|"}},
        {"/UserUnit 75000 on page 1",
         [&] {
             // The unit multiplies the default page: 612 × 75000 = 45900000 and 792 × 75000 =
             // 59400000, both still within an int.
             return files.Document("unit.pdf", {{.userUnit = 75000}, letter, letter});
         },
         {"pageChanged|1|3", "loadComplete|3|45900000|59400000|"}},
        {"MediaBox 2^31",
         [&] {
             // 2^31 is one more than the largest int, so the reported sizes stop at 2147483647
             // instead of wrapping to a negative number.
             return files.Document("huge.pdf", {{2147483648.f, 2147483648.f}, letter});
         },
         {"pageChanged|1|2", "loadComplete|2|2147483647|2147483647|"}},
        // The engine gives an empty MediaBox the default letter size, and orders the
        // corners of a negative one.
        {"0-size MediaBox",
         [&] {
             return files.Document("zero.pdf", {{0, 0}, letter});
         },
         {"pageChanged|1|2", "loadComplete|2|612|792|"}},
        {"negative MediaBox",
         [&] {
             return files.Document("negative.pdf", {{-612, -792}, letter});
         },
         {"pageChanged|1|2", "loadComplete|2|612|792|"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        events->events.clear();
        Load(c.make(), {{"fitPolicy", 0}});
        EXPECT_EQ(Messages(), c.events);
        // After a failed load the records are still those of the last document that opened, so
        // this loop also checks that a failure leaves them whole.
        for (auto const& page : inspect.Pages()) {
            EXPECT_GE(page.scaledWidth, 1u);
            EXPECT_GE(page.scaledHeight, 1u);
            EXPECT_TRUE(page.image->Source()) << "every page has at least a preview";
        }
    }
}

TEST_F(HostileDocumentsTest, WrongInnerCountShowsThePageItsTreeHolds) {
    Load(Letters("right.pdf", 18), {{"fitPolicy", -1}, {"scale", 0.5}});
    const auto seventh = ShownAfterSetPage(7);
    const auto thirteenth = ShownAfterSetPage(13);
    // If pages 7 and 13 looked alike, the comparison at the end could not tell a right page from a
    // wrong one.
    ASSERT_NE(seventh.Bytes, thirteenth.Bytes) << "the two pages look different";

    events->events.clear();
    // Both documents are loaded at the same scale without fitting, so equal pages must give
    // buffers of equal size and content.
    Load(files.WrongInnerCount("count.pdf"), {{"fitPolicy", -1}, {"scale", 0.5}});
    const auto shown = ShownAfterSetPage(7);
    EXPECT_EQ(Messages().back(), "pageChanged|7|18");
    EXPECT_EQ(shown.Width, seventh.Width);
    EXPECT_EQ(shown.Height, seventh.Height);
    EXPECT_TRUE(shown.Bytes == seventh.Bytes) << "page 7 shows page 7, not page 13";
}

} // namespace
