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
    EXPECT_EQ(Font::FromFile(normal->Path()), normal);
    EXPECT_NE(bold, normal);
    EXPECT_EQ(bold->Path().filename(), "DejaVuSans-Bold.ttf");
}

TEST(Font, AFileThatCannotBeLoadedIsNamed) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "font_test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "not-a-font.ttf") << "plain text";
    struct Case {
        std::filesystem::path path;
        hresult code;
    };
    for (auto const& c : std::vector<Case>{{folder / "missing.ttf", hr::file_not_found},
                                           {folder / "missing" / "a.ttf", hr::path_not_found},
                                           {folder / "not-a-font.ttf", hr::invalid_parameter}}) {
        try {
            Font::FromFile(c.path);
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
        EXPECT_EQ(value, std::round(value));
    }
}

TEST(Font, GlyphsAreRasterisedOncePerSize) {
    auto font = Font::Default(FontWeight::Normal);
    const uint32_t glyph = font->GlyphFor(U'g');
    ASSERT_NE(glyph, 0u);
    auto first = font->Rasterize(glyph, 14);
    EXPECT_EQ(font->Rasterize(glyph, 14), first);
    auto larger = font->Rasterize(glyph, 28);
    EXPECT_NE(larger, first);
    EXPECT_GT(larger->Height, first->Height);
    // "g" descends below the baseline.
    EXPECT_GT(int32_t(first->Height), first->Top);
    EXPECT_EQ(first->Coverage.size(), size_t{first->Width} * first->Height);
}

TEST(Font, ACharacterWithoutAGlyphGetsNone) {
    EXPECT_EQ(Font::Default(FontWeight::Normal)->GlyphFor(U'\u4E00'), 0u);
}
