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

void DecodedBitmapCache::BeginFrame() {
    DropExpired();
    // What the frame just drawn did not use goes down to the budget.
    Trim();
    framed_ = true;
    ++frame_;
    frameBytes_ = 0;
}

std::shared_ptr<const PixelBuffer>
DecodedBitmapCache::Pixels(std::shared_ptr<BitmapImage> const& bitmap) {
    if (!framed_) {
        ++frame_;
        frameBytes_ = 0;
    }
    const auto identity = bitmap->PixelsIdentity();
    if (auto found = index_.find(bitmap.get()); found != index_.end()) {
        const auto entry = found->second;
        if (SameOwner(entry->bitmap, bitmap) && SameOwner(entry->identity, identity)) {
            entries_.splice(entries_.begin(), entries_, entry);
            Use(*entry);
            return entry->pixels;
        }
        Remove(entry);
    }

    auto pixels = bitmap->TakeDecodedAhead();
    if (!pixels) {
        pixels = std::make_shared<const PixelBuffer>(bitmap->DecodeForDrawing());
        ++decodes_;
    }
    entries_.push_front({bitmap.get(), bitmap, identity, pixels, 0});
    index_.emplace(bitmap.get(), entries_.begin());
    used_ += pixels->Bytes.size();
    Use(entries_.front());
    if (!framed_) {
        Trim();
    }
    return pixels;
}

void DecodedBitmapCache::Use(Entry& entry) {
    if (entry.frame != frame_) {
        entry.frame = frame_;
        // A request outside frames has the budget for all it keeps, itself included.
        if (framed_) {
            frameBytes_ += entry.pixels->Bytes.size();
        }
    }
}

void DecodedBitmapCache::Trim() {
    for (auto entry = entries_.end(); used_ - frameBytes_ > budget_ && entry != entries_.begin();) {
        const auto candidate = std::prev(entry);
        if (candidate->frame == frame_) {
            entry = candidate;
        } else {
            Remove(candidate);
        }
    }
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
    used_ -= entry->pixels->Bytes.size();
    if (framed_ && entry->frame == frame_) {
        frameBytes_ -= entry->pixels->Bytes.size();
    }
    index_.erase(entry->key);
    entries_.erase(entry);
}

} // namespace platform::imaging
