#pragma once
// The decoded pixels of bitmaps, kept within a memory budget. A bitmap keeps only its
// encoded bytes (imaging/bitmap_image.h); whoever draws it asks here for its pixels,
// which are decoded on the first request and kept until the least recently used ones
// must make room, or until their bitmap is gone or gets a new source. Bitmaps are held
// weakly: the cache never keeps one alive. Used on the UI thread.

#include "platform/imaging/bitmap_image.h"
#include "platform/imaging/pixel_buffer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace platform::imaging {

class DecodedBitmapCache {
public:
    // Room for about 130 letter-size pages at scale 1, or 33 at scale 2: several
    // screens of pages at any usual zoom.
    static constexpr size_t kDefaultBudgetBytes = size_t{256} << 20;

    explicit DecodedBitmapCache(size_t budgetBytes = kDefaultBudgetBytes);
    DecodedBitmapCache(DecodedBitmapCache const&) = delete;
    DecodedBitmapCache& operator=(DecodedBitmapCache const&) = delete;

    // The pixels of the bitmap's current source, decoded now unless kept. Pixels larger
    // than the whole budget are decoded for this request only. Fails as
    // BitmapImage::Decode does.
    std::shared_ptr<const PixelBuffer> Pixels(std::shared_ptr<BitmapImage> const& bitmap);

    // Lets go of the pixels of bitmaps that are gone.
    void DropExpired();

    size_t BudgetBytes() const { return budget_; }
    size_t UsedBytes() const { return used_; }
    size_t Count() const { return entries_.size(); }
    // Decodes done so far, kept or not.
    uint64_t Decodes() const { return decodes_; }

private:
    struct Entry {
        BitmapImage const* key;
        std::weak_ptr<BitmapImage> bitmap;
        // Tells a new source of the same bitmap from the one decoded.
        std::weak_ptr<const std::vector<uint8_t>> encoded;
        std::shared_ptr<const PixelBuffer> pixels;
    };
    using Entries = std::list<Entry>; // most recently used first

    void Remove(Entries::iterator entry);

    size_t budget_;
    size_t used_ = 0;
    uint64_t decodes_ = 0;
    Entries entries_;
    std::unordered_map<BitmapImage const*, Entries::iterator> index_;
};

} // namespace platform::imaging
