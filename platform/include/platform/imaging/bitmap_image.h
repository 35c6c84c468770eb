#pragma once
// A bitmap taken from an encoded stream (imaging/encoded_bitmap.h). It keeps only the
// encoded bytes: a bitmap that is not on screen costs its compressed size (a text page
// at half scale, a few tens of kilobytes), and whoever draws it decodes it and keeps
// the pixels under its own memory budget. An uncompressed source (a fresh page render)
// is taken as it is and compressed on the worker pool afterwards, so that compressing
// never delays a page. A bitmap about to be drawn can have its pixels decoded on the
// worker pool too, handed to the first draw, so that a new page costs the UI thread no
// decode. Used on the UI thread.

#include "platform/async.h"
#include "platform/imaging/encoded_bitmap.h"
#include "platform/imaging/pixel_buffer.h"
#include "platform/object.h"
#include "platform/storage/in_memory_random_access_stream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::imaging {

class BitmapImage : public Object {
public:
    // Takes everything the stream holds, whatever its position, without copying it,
    // and checks it; fails as ReadEncodedBitmapInfo does, and the image keeps its
    // previous content then.
    IAsyncAction SetSourceAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream);
    // As SetSourceAsync, for a bitmap about to be drawn: its pixels are decoded on the
    // worker pool before the source changes, and kept until the first draw takes them
    // (TakeDecodedAhead), the compressed form replaces the source, or the source changes.
    IAsyncAction
    SetSourceForDrawingAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream);
    // As SetSourceForDrawingAsync, for a bitmap shown only until another takes its place
    // moments later (the part of a page on screen while the whole page renders): its bytes
    // are kept as they come, never compressed.
    IAsyncAction
    SetBriefSourceForDrawingAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream);
    // As SetSourceAsync, for a bitmap that may never be drawn (a page rendered ahead of the
    // view): an uncompressed source is compressed on the worker pool before the source
    // changes, so that from the start the bitmap keeps only its compressed bytes.
    IAsyncAction SetPackedSourceAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream);

    // 0 until a source is set.
    uint32_t PixelWidth() const { return info_.Size.Width; }
    uint32_t PixelHeight() const { return info_.Size.Height; }
    PixelFormat Format() const { return info_.Format; }
    // Whether the encoded bytes are compressed: false for a fresh render until its
    // compression on the worker pool is done.
    bool Compressed() const { return info_.Compression != StoredCompression::None; }

    // The encoded bytes, null until a source is set. An uncompressed source is replaced
    // by its compressed form once that is ready.
    std::shared_ptr<const std::vector<uint8_t>> EncodedBytes() const { return encoded_; }

    // What tells the pixels of one source from another's: a source and the compressed
    // form that replaces it have the same. Null until a source is set.
    std::shared_ptr<const void> PixelsIdentity() const { return identity_; }

    // Decodes the pixels afresh, on the calling thread. Fails with E_ILLEGAL_METHOD_CALL
    // before a source is set, and as DecodeBitmap does for damaged pixels.
    PixelBuffer Decode() const;
    // As Decode, as compactly as the compositor draws the pixels (DecodeBitmapForDrawing).
    PixelBuffer DecodeForDrawing() const;
    // The current source's pixels decoded ahead, once; null when they were not, or were
    // taken already.
    std::shared_ptr<const PixelBuffer> TakeDecodedAhead() { return std::move(ahead_); }

private:
    IAsyncAction CompressInBackground(std::shared_ptr<const std::vector<uint8_t>> uncompressed);
    // When an uncompressed source is compressed: once it shows, before, or never.
    enum class Packing { Later, First, Never };
    IAsyncAction SetSource(std::shared_ptr<storage::InMemoryRandomAccessStream> stream,
                           bool decodeAhead, Packing packing);

    std::shared_ptr<const std::vector<uint8_t>> encoded_;
    std::shared_ptr<const void> identity_;
    std::shared_ptr<const PixelBuffer> ahead_;
    EncodedBitmapInfo info_;
};

} // namespace platform::imaging
