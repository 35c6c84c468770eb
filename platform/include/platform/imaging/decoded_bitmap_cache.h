#pragma once
// The decoded pixels of bitmaps, kept for what is drawn now and within a small budget
// beyond it. A bitmap keeps only its encoded bytes (imaging/bitmap_image.h); whoever draws
// it asks here for its pixels, which are decoded on the first request. The pixels of the
// frame being drawn are kept whatever they take (a page zoomed far can take more than any
// budget, and decoding it again each frame would stall the window); of the others, the
// most recently used are kept up to the budget, until their bitmap is gone or gets a new
// source. Bitmaps are held weakly: the cache never keeps one alive. Used on the UI
// thread.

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
    // Beyond the frame: a letter-size page without colour (one byte a pixel, 2 MB) of a
    // window 1,280 pixels wide and most of another, what a page scrolled either way brings
    // back. Such a page is decoded again in about a millisecond; a colour page, four times
    // the size, is not kept beyond its frame.
    static constexpr size_t kDefaultBudgetBytes = size_t{4} << 20;

    explicit DecodedBitmapCache(size_t budgetBytes = kDefaultBudgetBytes);

    // Starts a frame: the pixels the frame before did not use go down to the budget, and
    // from now on the pixels asked for are the new frame's, kept whatever they take.
    // Without frames, the budget holds all that is kept, the latest request's pixels
    // always among it.
    void BeginFrame();
    DecodedBitmapCache(DecodedBitmapCache const&) = delete;
    DecodedBitmapCache& operator=(DecodedBitmapCache const&) = delete;

    // The pixels of the bitmap's current source, decoded now unless kept or decoded ahead.
    // Fails as BitmapImage::Decode does.
    std::shared_ptr<const PixelBuffer> Pixels(std::shared_ptr<BitmapImage> const& bitmap);

    // Lets go of the pixels of bitmaps that are gone.
    void DropExpired();

    size_t BudgetBytes() const { return budget_; }
    // All the pixels kept, the frame's included.
    size_t UsedBytes() const { return used_; }
    size_t Count() const { return entries_.size(); }
    // Decodes done here so far, kept or not: pixels decoded ahead are not among them.
    uint64_t Decodes() const { return decodes_; }

private:
    struct Entry {
        BitmapImage const* key;
        std::weak_ptr<BitmapImage> bitmap;
        // Tells a new source of the same bitmap from the one decoded; not its compression.
        std::weak_ptr<const void> identity;
        std::shared_ptr<const PixelBuffer> pixels;
        uint64_t frame;
    };
    using Entries = std::list<Entry>; // most recently used first

    void Remove(Entries::iterator entry);
    // Marks the entry as the frame's.
    void Use(Entry& entry);
    // Evicts the least recently used pixels not the frame's (not the latest request's,
    // outside frames) while the others take more than the budget.
    void Trim();

    size_t budget_;
    size_t used_ = 0;
    // Of `used_`, what the frame being drawn uses.
    size_t frameBytes_ = 0;
    uint64_t frame_ = 0;
    // Until a frame starts, each request is a frame of its own.
    bool framed_ = false;
    uint64_t decodes_ = 0;
    Entries entries_;
    std::unordered_map<BitmapImage const*, Entries::iterator> index_;
};

} // namespace platform::imaging
