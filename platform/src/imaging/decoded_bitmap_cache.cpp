/*
 * Keeps decoded pixels up to a byte budget, with the most recently used entry at the front of a
 * list and an index from bitmap address to list position. Entries hold their bitmap and its
 * encoded bytes weakly, so a hit requires both to be the same objects as before; replaced bytes
 * cause a new decode.
 */
#include "platform/imaging/decoded_bitmap_cache.h"

namespace platform::imaging {

namespace {

// Whether a weak and a strong reference share one owner: unlike comparing addresses,
// this cannot mistake a new object for a dead one that lived at the same place.
template <class T, class U>
bool SameOwner(std::weak_ptr<T> const& a, std::shared_ptr<U> const& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

DecodedBitmapCache::DecodedBitmapCache(size_t budgetBytes) : budget_(budgetBytes) {}

std::shared_ptr<const PixelBuffer>
DecodedBitmapCache::Pixels(std::shared_ptr<BitmapImage> const& bitmap) {
    const auto encoded = bitmap->EncodedBytes();
    if (auto found = index_.find(bitmap.get()); found != index_.end()) {
        const auto entry = found->second;
        if (SameOwner(entry->bitmap, bitmap) && SameOwner(entry->encoded, encoded)) {
            entries_.splice(entries_.begin(), entries_, entry);
            return entry->pixels;
        }
        Remove(entry);
    }

    auto pixels = std::make_shared<const PixelBuffer>(bitmap->Decode());
    ++decodes_;
    const size_t bytes = pixels->Bytes.size();
    // Pixels too large for the whole budget are returned uncached, which also guarantees that the
    // eviction loop ends before the list is empty.
    if (bytes > budget_) {
        return pixels;
    }
    DropExpired();
    while (used_ + bytes > budget_) {
        Remove(std::prev(entries_.end()));
    }
    entries_.push_front({bitmap.get(), bitmap, encoded, pixels});
    index_.emplace(bitmap.get(), entries_.begin());
    used_ += bytes;
    return pixels;
}

void DecodedBitmapCache::DropExpired() {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto next = std::next(entry);
        if (entry->bitmap.expired()) {
            Remove(entry);
        }
        entry = next;
    }
}

void DecodedBitmapCache::Remove(Entries::iterator entry) {
    // The size and key must be read before the list entry that holds them is erased.
    used_ -= entry->pixels->Bytes.size();
    index_.erase(entry->key);
    entries_.erase(entry);
}

} // namespace platform::imaging
