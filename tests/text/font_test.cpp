/*
 * Checks how fonts are found, shared and refused, and what their metrics and glyph bitmaps
 * promise. Sharing is tested by comparing the returned pointers: a face reached by weight, by
 * family or by path must be one and the same object, and so must a glyph rasterised twice at one
 * size. Failures are expected as hresult_error with a particular code. The expected file names are
 * those of the DejaVu faces, so the tests need these installed.
 */
#include "platform/hresult.h"
#include "platform/ui/text/font.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui::text;

TEST(Font, EachWeightIsLoadedOnce) {
    auto normal = Font::Default(FontWeight::Normal);
    auto bold = Font::Default(FontWeight::Bold);
    EXPECT_EQ(Font::Default(FontWeight::Normal), normal);
    // Loading by path must find the face that was already loaded by weight, not open a second
    // copy.
    EXPECT_EQ(Font::FromFile(normal->Path()), normal);
    EXPECT_NE(bold, normal);
    EXPECT_EQ(bold->Path().filename(), "DejaVuSans-Bold.ttf");
}

TEST(Font, AFileThatCannotBeLoadedIsNamed) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "font_test";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // font is loaded.
    std::ofstream(folder / "not-a-font.ttf") << "plain text";
    struct Case {
        std::filesystem::path path;
        hresult code;
    };
    // The folder exists but its "missing" subfolder does not, which separates a file that is not
    // found from a path that is not found. The third file can be opened and fails on its contents.
    for (auto const& c : std::vector<Case>{{folder / "missing.ttf", hr::file_not_found},
                                           {folder / "missing" / "a.ttf", hr::path_not_found},
                                           {folder / "not-a-font.ttf", hr::invalid_parameter}}) {
        try {
            Font::FromFile(c.path);
            // Reached when nothing was thrown. It records a failure without ending the test, so
            // the remaining cases still run.
            ADD_FAILURE() << c.path;
        } catch (hresult_error const& error) {
            EXPECT_EQ(error.code(), c.code) << c.path;
            EXPECT_NE(std::string(error.what()).find(c.path.string()), std::string::npos)
                << error.what();
        }
    }
}

TEST(Font, SizesOutOfRangeAreRefused) {
    auto font = Font::Default(FontWeight::Normal);
    // NaN needs a case of its own, because comparisons such as size <= 0 and size > kMaxSize are
    // both false for it.
    for (double size : {0.0, -3.0, Font::kMaxSize * 2, std::nan("")}) {
        try {
            font->Metrics(size);
            ADD_FAILURE() << size;
        } catch (hresult_error const& error) {
            EXPECT_EQ(error.code(), hr::invalid_parameter) << size;
        }
    }
}

TEST(Font, MetricsAreWholePixelsGrowingWithTheSize) {
    auto font = Font::Default(FontWeight::Normal);
    const FontMetrics small = font->Metrics(12);
    const FontMetrics large = font->Metrics(24);
    EXPECT_GT(large.LineHeight(), small.LineHeight());
    for (double value : {small.Ascent, small.Descent, large.Ascent, large.Descent}) {
        EXPECT_GT(value, 0);
        // A value equals its own rounding just when it has no fraction.
        EXPECT_EQ(value, std::round(value));
    }
}

TEST(Font, GlyphsAreRasterisedOncePerSize) {
    auto font = Font::Default(FontWeight::Normal);
    const uint32_t glyph = font->GlyphFor(U'g');
    // Glyph 0 means the font has none for the character; going on with it would test the wrong
    // bitmap.
    ASSERT_NE(glyph, 0u);
    auto first = font->Rasterize(glyph, 14);
    // Comparing pointers shows that the bitmap is reused. The larger size must have an entry of
    // its own, or text would be drawn with glyphs of the wrong size.
    EXPECT_EQ(font->Rasterize(glyph, 14), first);
    auto larger = font->Rasterize(glyph, 28);
    EXPECT_NE(larger, first);
    EXPECT_GT(larger->Height, first->Height);
    // "g" descends below the baseline.
    EXPECT_GT(int32_t(first->Height), first->Top);
    // One coverage value per pixel, with no padding between rows.
    EXPECT_EQ(first->Coverage.size(), size_t{first->Width} * first->Height);
}

// U+4E00 is a Chinese character, which DejaVu Sans does not cover.
TEST(Font, ACharacterWithoutAGlyphGetsNone) {
    EXPECT_EQ(Font::Default(FontWeight::Normal)->GlyphFor(U'\u4E00'), 0u);
}

TEST(Font, MatchFindsTheFacesOfAFamilyByWeightAndStyle) {
    struct Case {
        std::string family;
        FontWeight weight;
        FontStyle style;
        const char* file;
    };
    const auto normal = FontStyle::Normal;
    const auto italic = FontStyle::Italic;
    // Medium lies between book and bold and goes to book, while SemiBold goes up to bold. Light
    // lies between extra-light and book and takes the lighter one.
    const Case cases[] = {
        // Weights go to the nearest face the family has: DejaVu Sans has extra-light,
        // book and bold.
        {"", FontWeight::Thin, normal, "DejaVuSans-ExtraLight.ttf"},
        {"", FontWeight::Light, normal, "DejaVuSans-ExtraLight.ttf"},
        {"", FontWeight::Normal, normal, "DejaVuSans.ttf"},
        {"", FontWeight::Medium, normal, "DejaVuSans.ttf"},
        {"", FontWeight::SemiBold, normal, "DejaVuSans-Bold.ttf"},
        {"", FontWeight::Black, normal, "DejaVuSans-Bold.ttf"},
        // Italic is the family's oblique face where it has no italic one.
        {"", FontWeight::Normal, italic, "DejaVuSans-Oblique.ttf"},
        {"", FontWeight::Bold, italic, "DejaVuSans-BoldOblique.ttf"},
        // Names, in any case, and the generic families.
        {"DejaVu Serif", FontWeight::Bold, italic, "DejaVuSerif-BoldItalic.ttf"},
        {"dejavu sans mono", FontWeight::Normal, normal, "DejaVuSansMono.ttf"},
        {"serif", FontWeight::Normal, italic, "DejaVuSerif-Italic.ttf"},
        {"sans-serif", FontWeight::Bold, normal, "DejaVuSans-Bold.ttf"},
        {"monospace", FontWeight::Bold, italic, "DejaVuSansMono-BoldOblique.ttf"},
        {"system-ui", FontWeight::Normal, normal, "DejaVuSans.ttf"},
        // A family the system has no face of is DejaVu Sans, weight and style kept.
        {"No Such Family", FontWeight::Normal, normal, "DejaVuSans.ttf"},
        {"No Such Family", FontWeight::Bold, italic, "DejaVuSans-BoldOblique.ttf"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.family + " " + std::to_string(int(c.weight)) +
                     (c.style == italic ? " italic" : ""));
        auto font = Font::Match(c.family, c.weight, c.style);
        // Only the file name is compared, so the folder the fonts are installed in does not
        // matter.
        EXPECT_EQ(font->Path().filename(), c.file);
        // Asked again, or by its file, it is the same face.
        EXPECT_EQ(Font::Match(c.family, c.weight, c.style), font);
        // Matching and loading by path must share their faces, or the same file would be held
        // twice.
        EXPECT_EQ(Font::FromFile(font->Path()), font);
    }
}
