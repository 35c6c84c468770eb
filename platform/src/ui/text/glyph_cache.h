#pragma once
// Rasterised glyphs of one face, kept within a memory budget and evicted least recently
// used first. Not synchronised: the face that owns it locks around it.

#include "platform/ui/text/font.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace platform::ui::text {

class GlyphCache {
public:
    // Thousands of glyphs at the sizes a toolbar uses.
    static constexpr size_t kDefaultBudgetBytes = size_t{4} << 20;

    explicit GlyphCache(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // `size64`: the size in 64ths of a pixel.
    std::shared_ptr<GlyphBitmap const> Find(uint32_t glyph, int32_t size64);
    // A bitmap larger than the whole budget is not kept.
    void Insert(uint32_t glyph, int32_t size64, std::shared_ptr<GlyphBitmap const> bitmap);

private:
    struct Entry {
        uint64_t Key;
        std::shared_ptr<GlyphBitmap const> Bitmap;
    };

    static uint64_t KeyOf(uint32_t glyph, int32_t size64) {
        return (uint64_t(uint32_t(size64)) << 32) | glyph;
    }
    static size_t BytesOf(GlyphBitmap const& bitmap) {
        return bitmap.Coverage.size() + sizeof(GlyphBitmap);
    }

    size_t budget_;
    size_t used_ = 0;
    // Most recently used first.
    std::list<Entry> order_;
    std::unordered_map<uint64_t, std::list<Entry>::iterator> entries_;
};

} // namespace platform::ui::text
