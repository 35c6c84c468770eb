#pragma once
// A typeface read from a font file: it shapes text (HarfBuzz) and rasterises glyphs
// (FreeType) at any size, so that what is measured is what is drawn. A face is loaded
// once per process per file and shared; it may be used from any thread.
//
// Sizes are in device-independent pixels (a "point" of a React Native style), drawn one
// pixel per unit. Shaped advances and offsets are whole 64ths of a pixel, FreeType's and
// HarfBuzz's own unit, so that sums of them are exact and a text measured twice gives
// the same lines.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::ui::text {

enum class FontWeight : uint8_t { Normal = 0, Bold = 1 };

// The vertical extent of a line at one size, snapped to whole pixels so that lines sit on
// the pixel grid.
struct FontMetrics {
    double Ascent = 0;
    double Descent = 0;
    double LineGap = 0;

    double LineHeight() const { return Ascent + Descent + LineGap; }
};

struct ShapedGlyph {
    uint32_t Glyph = 0;
    // The byte offset in the shaped text of the first character the glyph shows.
    uint32_t Cluster = 0;
    int32_t Advance = 0;
    int32_t OffsetX = 0;
    // Upwards from the baseline.
    int32_t OffsetY = 0;
};

// Anti-aliased coverage, one byte a pixel, rows from top to bottom. `Left` and `Top` place
// it from the pen position on the baseline (`Top` upwards).
struct GlyphBitmap {
    int32_t Left = 0;
    int32_t Top = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint8_t> Coverage;
};

class Font {
public:
    // Sizes outside (0, kMaxSize] are rejected: a glyph bitmap grows with the square of it.
    static constexpr double kMaxSize = 1024;

    // DejaVu Sans or DejaVu Sans Bold, from the Debian font package.
    static std::shared_ptr<Font const> Default(FontWeight weight);
    // The face in `path`, loaded the first time it is asked for. A missing file fails with
    // the file system's code (0x80070002 when the folder exists); a file that is no font
    // with E_INVALIDARG; both messages name the file.
    static std::shared_ptr<Font const> FromFile(std::filesystem::path const& path);

    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    std::filesystem::path const& Path() const { return path_; }
    // Fails with E_INVALIDARG for a size outside (0, kMaxSize].
    FontMetrics Metrics(double size) const;
    // Shapes the bytes [begin, end) of the UTF-8 `text` left to right, the rest of `text`
    // serving as context. Clusters are offsets into `text`.
    std::vector<ShapedGlyph> Shape(std::string_view text, size_t begin, size_t end,
                                   double size) const;
    // The glyph the font maps `character` to; 0 (the missing glyph) when it has none.
    uint32_t GlyphFor(char32_t character) const;
    // The glyph's coverage at `size`, kept in a cache bounded by memory.
    std::shared_ptr<GlyphBitmap const> Rasterize(uint32_t glyph, double size) const;

private:
    struct Face;
    Font(std::filesystem::path path, std::unique_ptr<Face> face);

    std::filesystem::path path_;
    std::unique_ptr<Face> face_;
};

} // namespace platform::ui::text
