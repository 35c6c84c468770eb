/*
 * Loads font files and serves metrics, shaping and glyph bitmaps from them. HarfBuzz measures and
 * shapes, FreeType rasterises, and both read the same bytes held by the Face. Loaded fonts are
 * kept in a process-wide map, so callers asking for the same path and index share one Font. Pixel
 * sizes go through Size64 for measuring and drawing alike, so a glyph that Shape returns can be
 * given to Rasterize at the same size and match its advance.
 */
#include "platform/ui/text/font.h"

#include "glyph_cache.h"
#include "platform/hresult.h"
#include "platform/storage/file_system_error.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ft2build.h>
#include <iterator>
#include <map>
#include <mutex>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

namespace platform::ui::text {

namespace {

constexpr char const* kDefaultPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

hresult_error FontError(hresult code, std::string const& what, std::filesystem::path const& path) {
    return hresult_error(code, to_hstring(what + ": " + path.string()));
}

int32_t Size64(double size) {
    if (!(size > 0 && size <= Font::kMaxSize)) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring("font size out of range: " + std::to_string(size)));
    }
    return static_cast<int32_t>(std::lround(size * 64));
}

std::vector<char> ReadFile(std::filesystem::path const& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Taken before anything else runs, since later calls may overwrite errno.
        const int error = errno;
        const auto failure = storage::FileSystemError(error, path.string());
        throw FontError(failure.code(),
                        "font file cannot be read (" + to_string(failure.message()) + ")", path);
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        throw FontError(hr::io_device, "font file cannot be read", path);
    }
    return bytes;
}

} // namespace

// The bytes stay in memory for both engines; FreeType's face and the glyph cache are
// guarded by the mutex, while HarfBuzz's face is safe to share between threads.
struct Font::Face {
    // Both engines point into this buffer rather than copying it, so it must not change or be
    // reallocated once they are open.
    std::vector<char> Bytes;
    FT_Library Library = nullptr;
    FT_Face FreeType = nullptr;
    hb_face_t* HarfBuzz = nullptr;
    std::mutex Mutex;
    GlyphCache Glyphs;

    // The handles go before the members, so the bytes outlive their readers, and the FreeType face
    // goes before its library. After a load that failed halfway the unopened handles are still
    // null, which these calls tolerate.
    ~Face() {
        hb_face_destroy(HarfBuzz);
        FT_Done_Face(FreeType);
        FT_Done_FreeType(Library);
    }
};

namespace {

// A HarfBuzz font at one size, in 64ths of a pixel as FreeType counts.
struct ScaledFont {
    hb_font_t* Font;

    // The HarfBuzz font takes its own reference to the face. With this scale one em is `size64`
    // units: at 16 pixels that is 1024, and an advance of half an em comes back as 512.
    ScaledFont(hb_face_t* face, int32_t size64) : Font(hb_font_create(face)) {
        hb_font_set_scale(Font, size64, size64);
    }
    ~ScaledFont() { hb_font_destroy(Font); }
    ScaledFont(ScaledFont const&) = delete;
    ScaledFont& operator=(ScaledFont const&) = delete;
};

} // namespace

Font::Font(std::filesystem::path path, std::unique_ptr<Face> face)
    : path_(std::move(path)), face_(std::move(face)) {}

Font::~Font() = default;

std::shared_ptr<Font const> Font::Default(FontWeight weight) {
    return FromFile(kDefaultPaths[weight >= FontWeight::SemiBold ? 1 : 0]);
}

// The lock is held through the load, so two threads asking for one font do not both read it. A
// failure throws before anything is stored, and the next call tries again. The map's reference
// keeps a font alive after its users let go. Paths are compared as written, so two spellings of
// one file load twice.
std::shared_ptr<Font const> Font::FromFile(std::filesystem::path const& path, uint32_t index) {
    static std::mutex mutex;
    static std::map<std::pair<std::filesystem::path, uint32_t>, std::shared_ptr<Font const>> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find({path, index}); found != loaded.end()) {
        return found->second;
    }

    // Owned from the start, so that a throw further down releases whatever has been opened.
    auto face = std::make_unique<Face>();
    face->Bytes = ReadFile(path);
    if (FT_Init_FreeType(&face->Library) != 0) {
        throw FontError(hr::out_of_memory, "FreeType cannot start", path);
    }
    // The scalable test reads the face, so it has to come after the call that opens it; `||` skips
    // it when opening fails.
    if (FT_New_Memory_Face(face->Library, reinterpret_cast<FT_Byte const*>(face->Bytes.data()),
                           static_cast<FT_Long>(face->Bytes.size()), FT_Long{index},
                           &face->FreeType) != 0 ||
        !FT_IS_SCALABLE(face->FreeType)) {
        throw FontError(hr::invalid_parameter, "not a scalable font file", path);
    }
    hb_blob_t* blob = hb_blob_create(face->Bytes.data(), static_cast<unsigned>(face->Bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->HarfBuzz = hb_face_create(blob, index);
    // The face holds its own reference to the blob; this drops only the local one.
    hb_blob_destroy(blob);

    std::shared_ptr<Font const> font(new Font(path, std::move(face)));
    loaded.emplace(std::pair{path, index}, font);
    return font;
}

// HarfBuzz counts upwards from the baseline, so the descender and the underline offset come back
// negative and are negated here. A descender of -241 units becomes round(3.77) = 4. Ascent,
// descent and line gap are rounded to whole pixels, while the stroke values keep their fractions
// for TextLayout to round.
FontMetrics Font::Metrics(double size) const {
    ScaledFont scaled(face_->HarfBuzz, Size64(size));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(scaled.Font, &extents);
    // A face without these in its tables gets HarfBuzz's estimate from its other metrics.
    auto position = [&](hb_ot_metrics_tag_t tag) {
        hb_position_t value = 0;
        hb_ot_metrics_get_position_with_fallback(scaled.Font, tag, &value);
        return value / 64.0;
    };
    return {
        std::round(extents.ascender / 64.0),        std::round(-extents.descender / 64.0),
        std::round(extents.line_gap / 64.0),        -position(HB_OT_METRICS_TAG_UNDERLINE_OFFSET),
        position(HB_OT_METRICS_TAG_UNDERLINE_SIZE), position(HB_OT_METRICS_TAG_STRIKEOUT_OFFSET),
        position(HB_OT_METRICS_TAG_STRIKEOUT_SIZE)};
}

// HarfBuzz gets the whole text with a range in it, so letters beside the range serve as context
// for joining. The cluster values that come back are byte offsets into `text`, not into the range,
// and TextLayout uses them as such.
std::vector<ShapedGlyph> Font::Shape(std::string_view text, size_t begin, size_t end,
                                     double size) const {
    ScaledFont scaled(face_->HarfBuzz, Size64(size));
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()),
                       static_cast<unsigned>(begin), static_cast<int>(end - begin));
    // Lines are laid out left to right; bidirectional reordering is not done.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Fills in only what is still unset, script and language here, so the direction set above
    // stands.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(scaled.Font, buffer, nullptr, 0);

    unsigned count = 0;
    hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t const* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // The two arrays belong to the buffer, so their contents are copied before it is destroyed.
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned n = 0; n < count; ++n) {
        glyphs[n] = {infos[n].codepoint, infos[n].cluster, positions[n].x_advance,
                     positions[n].x_offset, positions[n].y_offset};
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

// Returns 0, the missing glyph, when the face has none for the character. The mapping does not
// depend on size, so any scale would do.
uint32_t Font::GlyphFor(char32_t character) const {
    ScaledFont scaled(face_->HarfBuzz, 64);
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(scaled.Font, character, &glyph) ? glyph : 0;
}

// The lock covers the whole method because the face has one glyph slot, which each load
// overwrites. The result is shared, so a caller's bitmap survives its eviction from the cache.
std::shared_ptr<GlyphBitmap const> Font::Rasterize(uint32_t glyph, double size) const {
    const int32_t size64 = Size64(size);
    std::lock_guard lock(face_->Mutex);
    if (auto kept = face_->Glyphs.Find(glyph, size64)) {
        return kept;
    }
    // At 72 dots per inch a point is one pixel, so `size64` sets the em directly in 64ths of a
    // pixel.
    FT_Face ft = face_->FreeType;
    // Light hinting snaps stems vertically only, so glyphs keep the advances HarfBuzz
    // measured with.
    if (FT_Set_Char_Size(ft, 0, size64, 72, 72) != 0 ||
        FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_LIGHT) != 0) {
        throw FontError(hr::fail, "glyph " + std::to_string(glyph) + " cannot be rasterised",
                        path_);
    }
    FT_Bitmap const& source = ft->glyph->bitmap;
    auto bitmap = std::make_shared<GlyphBitmap>();
    bitmap->Left = ft->glyph->bitmap_left;
    bitmap->Top = ft->glyph->bitmap_top;
    bitmap->Width = source.width;
    bitmap->Height = source.rows;
    bitmap->Coverage.resize(size_t{source.width} * source.rows);
    for (unsigned row = 0; row < source.rows; ++row) {
        // FreeType's rows may be padded to `pitch` bytes; the copy is packed to `width`, as Blend
        // expects.
        unsigned char const* from = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        std::copy(from, from + source.width, bitmap->Coverage.begin() + row * source.width);
    }
    face_->Glyphs.Insert(glyph, size64, bitmap);
    return bitmap;
}

} // namespace platform::ui::text
