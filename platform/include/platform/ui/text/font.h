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
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::text {

// How heavy a face is asked for, on the usual scale of a hundred to nine hundred.
enum class FontWeight : uint16_t {
    Thin = 100,
    ExtraLight = 200,
    Light = 300,
    Normal = 400,
    Medium = 500,
    SemiBold = 600,
    Bold = 700,
    ExtraBold = 800,
    Black = 900,
};

// Italic asks for a family's italic or oblique face, whichever it has.
enum class FontStyle : uint8_t { Normal = 0, Italic = 1 };

// The vertical extent of a line at one size, snapped to whole pixels so that lines sit on
// the pixel grid, and where the face puts its underline and its line-through, in pixels
// from the baseline (the underline downwards, the line-through upwards) with their
// thickness.
struct FontMetrics {
    double Ascent = 0;
    double Descent = 0;
    double LineGap = 0;
    double UnderlinePosition = 0;
    double UnderlineThickness = 0;
    double StrikeoutPosition = 0;
    double StrikeoutThickness = 0;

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

    // DejaVu Sans, or DejaVu Sans Bold from semi-bold on, from the Debian font package.
    static std::shared_ptr<Font const> Default(FontWeight weight);
    // The system's face (found by fontconfig) closest to a family, weight and style, as
    // the family's faces allow: at least regular and bold, italic where it has one. The
    // family is a name ("DejaVu Serif", or one fontconfig knows as its alias) or a generic
    // one: "serif", "sans-serif", "monospace", "system-ui"; empty is DejaVu Sans. A family
    // the system has no face of, or whose face cannot be loaded, gives DejaVu Sans's face
    // for the weight and style instead; this fails only as Default does. Each question
    // is answered once per process.
    static std::shared_ptr<Font const> Match(std::string const& family, FontWeight weight,
                                             FontStyle style);
    // The face in `path` (the `index`th of a font collection), loaded the first time it is
    // asked for. A missing file fails with the file system's code (0x80070002 when the
    // folder exists); a file that is no font, or has no such face, with E_INVALIDARG; both
    // messages name the file.
    static std::shared_ptr<Font const> FromFile(std::filesystem::path const& path,
                                                uint32_t index = 0);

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
