/*
 * Keeps bitmaps in a list ordered by use, with a hash map from key to list node: a hit moves its
 * node to the front, and an insertion evicts from the back until the new bitmap fits.
 */
#include "glyph_cache.h"

#include <utility>

namespace platform::ui::text {

std::shared_ptr<GlyphBitmap const> GlyphCache::Find(uint32_t glyph, int32_t size64) {
    const auto found = entries_.find(KeyOf(glyph, size64));
    if (found == entries_.end()) {
        return nullptr;
    }
    // Splicing relinks the node in place, so the iterators in the map stay valid.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->Bitmap;
}

void GlyphCache::Insert(uint32_t glyph, int32_t size64, std::shared_ptr<GlyphBitmap const> bitmap) {
    const size_t bytes = BytesOf(*bitmap);
    const uint64_t key = KeyOf(glyph, size64);
    if (bytes > budget_ || entries_.contains(key)) {
        return;
    }
    // Cannot run out of entries: an empty list means `used_` is 0, and `bytes` alone fits the
    // budget.
    while (used_ + bytes > budget_) {
        used_ -= BytesOf(*order_.back().Bitmap);
        entries_.erase(order_.back().Key);
        order_.pop_back();
    }
    order_.push_front({key, std::move(bitmap)});
    entries_.emplace(key, order_.begin());
    used_ += bytes;
}

} // namespace platform::ui::text
