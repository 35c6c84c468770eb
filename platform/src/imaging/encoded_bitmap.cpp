/*
 * Packs a pixel buffer into a self-describing byte vector, a fixed header and then the pixels,
 * plain or LZ4-compressed, and turns it back. Pixels without colour are narrowed to one byte each
 * before compression, so the layout in the header can differ from the pixel format it names. A
 * page can also start out uncompressed, be written in place and be compressed later.
 * CompressBitmap and both decoders go through ReadEncodedBitmapInfo first, and the copying and
 * widening after it rely on the lengths it has checked. Compression and the widening of compressed
 * narrow pixels borrow working memory that the whole process shares.
 */
#include "platform/imaging/encoded_bitmap.h"

#include "platform/hresult.h"

#include <algorithm>
#include <array>
#include <lz4.h>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::imaging {

namespace {

constexpr uint8_t kMagic[4] = {'L', 'Z', 'B', 'M'};
constexpr uint8_t kVersion = 1;

// Writes the lowest byte first whatever the machine's own order, so 0x01020304 is stored as 04 03
// 02 01. GetUint32 must mirror this.
void PutUint32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetUint32(uint8_t const* at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= uint32_t{at[i]} << (8 * i);
    }
    return value;
}

// Bytes 0 to 3 hold the magic, 4 the version, 5 to 7 format, layout and compression, then width at
// 8, height at 12 and the stored length at 16. ReadEncodedBitmapInfo reads the same offsets, so a
// change here needs one there, and a new version number.
std::array<uint8_t, kEncodedBitmapHeaderSize> Header(PixelSize size, PixelFormat format,
                                                     StoredLayout layout,
                                                     StoredCompression compression, size_t stored) {
    std::array<uint8_t, kEncodedBitmapHeaderSize> header{};
    std::copy(std::begin(kMagic), std::end(kMagic), header.begin());
    header[4] = kVersion;
    header[5] = static_cast<uint8_t>(format);
    header[6] = static_cast<uint8_t>(layout);
    header[7] = static_cast<uint8_t>(compression);
    PutUint32(&header[8], size.Width);
    PutUint32(&header[12], size.Height);
    PutUint32(&header[16], static_cast<uint32_t>(stored));
    return header;
}

size_t BytesPerPixel(StoredLayout layout) {
    switch (layout) {
    case StoredLayout::Bgr:
        return 3;
    case StoredLayout::Grey:
        return 1;
    // AsFormat lands here: both formats that ReadEncodedBitmapInfo accepts take four bytes a
    // pixel.
    default:
        return 4;
    }
}

[[noreturn]] void ThrowBadImage(const char16_t* why) {
    throw hresult_error(hr::bad_image, hstring(u"The encoded bitmap is damaged: ") + why);
}

// Working memory kept from one call to the next: fresh memory faults once for every 4 KiB
// page on first touch, which costs more than compressing a page does. One set is kept for
// the whole process, not one for each worker thread, which would hold tens of megabytes
// for good on a machine of many cores; a call that finds it in use works in memory of its
// own. A zoomed page's worth is given back after use.
class Scratch {
    struct Buffer {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;

        // Growing replaces the block without copying it, so earlier contents are lost and earlier
        // pointers dangle. The memory is uninitialised or left over from another call; callers
        // must write before they read.
        uint8_t* Reserve(size_t wanted) {
            if (size < wanted) {
                bytes = std::make_unique_for_overwrite<uint8_t[]>(wanted);
                size = wanted;
            }
            return bytes.get();
        }
        void Trim() {
            // The limit is 8388608 bytes: a buffer of 2000 by 1000 grey pixels stays for the next
            // call, one of 4000 by 3000 is freed. A buffer of exactly the limit stays.
            if (size > kKeptBytes) {
                bytes.reset();
                size = 0;
            }
        }
    };

public:
    // The scratch memory for one call.
    class Lease {
    public:
        // Never waits: when another thread holds the lock, the lease uses its own two buffers,
        // which die with it. A thread must not take a second lease while it has one, as try_lock
        // on a std::mutex its caller already owns is undefined.
        Lease() : kept_(shared.mutex_.try_lock()) {}
        ~Lease() {
            if (kept_) {
                // Trimming comes before the unlock, since another thread may take the shared
                // buffers as soon as the mutex is free.
                shared.compressed_.Trim();
                shared.stored_.Trim();
                shared.mutex_.unlock();
            }
        }
        Lease(Lease const&) = delete;
        Lease& operator=(Lease const&) = delete;

        uint8_t* Compressed(size_t size) {
            return (kept_ ? shared.compressed_ : compressed_).Reserve(size);
        }
        uint8_t* Stored(size_t size) { return (kept_ ? shared.stored_ : stored_).Reserve(size); }

    private:
        bool kept_;
        Buffer compressed_;
        Buffer stored_;
    };

private:
    // A page at a window's width, in either buffer.
    static constexpr size_t kKeptBytes = size_t{8} << 20;
    static Scratch shared;

    std::mutex mutex_;
    Buffer compressed_;
    Buffer stored_;
};

Scratch Scratch::shared;

// The grey byte of each of `count` pixels of N bytes into `grey`, or false when some
// pixel has colour (or, with four bytes, a fourth byte other than 255). Without an
// early exit the loop stays simple enough to vectorise.
template <size_t N>
bool ToGrey(const uint8_t* pixels, size_t count, uint8_t* grey) {
    // Gathers every differing bit: 40 40 40 adds nothing, while 40 40 41 sets bit 0 for good.
    // `grey` is filled even when the answer is false, and is then meaningless.
    unsigned differs = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + N * i;
        differs |= unsigned(p[0] ^ p[1]) | unsigned(p[2] ^ p[1]);
        if constexpr (N == 4) {
            differs |= unsigned(p[3] ^ 0xFFu);
        }
        grey[i] = p[1];
    }
    return differs == 0;
}

std::vector<uint8_t> Compress(std::span<const uint8_t> stored, PixelSize size, PixelFormat format,
                              StoredLayout layout) {
    Scratch::Lease scratch;
    // Only Bgrx8 may become grey, because Expand gives grey pixels a fourth byte of 255 and real
    // alpha would be lost. A grey 100 by 50 bitmap drops from 20000 bytes to 5000 before LZ4 sees
    // it.
    if (format == PixelFormat::Bgrx8 && layout != StoredLayout::Grey) {
        const size_t count = size_t{size.Width} * size.Height;
        uint8_t* grey = scratch.Stored(count);
        const bool isGrey = layout == StoredLayout::Bgr ? ToGrey<3>(stored.data(), count, grey)
                                                        : ToGrey<4>(stored.data(), count, grey);
        if (isGrey) {
            // `stored` now points into the lease's memory, so the lease has to live until
            // compression is done. The output goes to the lease's other buffer, and the two don't
            // overlap.
            stored = {grey, count};
            layout = StoredLayout::Grey;
        }
    }
    const auto rawSize = static_cast<int>(stored.size());
    const int bound = LZ4_compressBound(rawSize);
    // Sized for incompressible pixels, many times what a page needs: only the part
    // written is copied out, since the encoded bytes are kept for long.
    auto* compressed = reinterpret_cast<char*>(scratch.Compressed(static_cast<size_t>(bound)));
    const int length = LZ4_compress_default(reinterpret_cast<const char*>(stored.data()),
                                            compressed, rawSize, bound);
    if (length <= 0 && rawSize > 0) {
        throw hresult_error(hr::fail, u"The bitmap could not be compressed.");
    }
    std::vector<uint8_t> encoded(kEncodedBitmapHeaderSize + static_cast<size_t>(length));
    const auto header =
        Header(size, format, layout, StoredCompression::Lz4, static_cast<size_t>(length));
    std::copy(header.begin(), header.end(), encoded.begin());
    std::copy(compressed, compressed + length, encoded.begin() + kEncodedBitmapHeaderSize);
    return encoded;
}

// Widens stored pixels to four bytes a pixel.
void Expand(std::span<const uint8_t> stored, StoredLayout layout, uint8_t* out) {
    // `out` must have room for four bytes for each stored pixel; nothing here checks it.
    const uint8_t* p = stored.data();
    switch (layout) {
    case StoredLayout::AsFormat:
        std::copy(stored.begin(), stored.end(), out);
        break;
    case StoredLayout::Bgr:
        for (size_t i = 0; i < stored.size() / 3; ++i) {
            out[4 * i] = p[3 * i];
            out[4 * i + 1] = p[3 * i + 1];
            out[4 * i + 2] = p[3 * i + 2];
            out[4 * i + 3] = 0xFF;
        }
        break;
    case StoredLayout::Grey:
        for (size_t i = 0; i < stored.size(); ++i) {
            out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = p[i];
            out[4 * i + 3] = 0xFF;
        }
        break;
    }
}

} // namespace

// Grey8 is never written as a format, since the reader refuses it: it is recorded as Bgrx8 in the
// Grey layout. DecodeBitmap therefore returns such a bitmap as Bgrx8, and DecodeBitmapForDrawing
// returns it as Grey8.
std::vector<uint8_t> EncodeBitmap(PixelBuffer const& pixels) {
    if (pixels.Format == PixelFormat::Grey8) {
        return Compress(pixels.Bytes, {pixels.Width, pixels.Height}, PixelFormat::Bgrx8,
                        StoredLayout::Grey);
    }
    return Compress(pixels.Bytes, {pixels.Width, pixels.Height}, pixels.Format,
                    StoredLayout::AsFormat);
}

std::vector<uint8_t> NewUncompressedPage(PixelSize size) {
    const size_t stored = size_t{size.Width} * size.Height * 3;
    // Filling with 0xFF makes the page white until something is drawn; the header then overwrites
    // the first bytes. A page of 2 by 3 pixels stores 18 bytes.
    std::vector<uint8_t> encoded(kEncodedBitmapHeaderSize + stored, 0xFF);
    const auto header =
        Header(size, PixelFormat::Bgrx8, StoredLayout::Bgr, StoredCompression::None, stored);
    std::copy(header.begin(), header.end(), encoded.begin());
    return encoded;
}

// A view into the vector itself, so writes change the encoding, and resizing the vector
// invalidates it. The header isn't examined: the caller must pass an uncompressed encoding.
std::span<uint8_t> UncompressedPixels(std::vector<uint8_t>& encoded) {
    return std::span<uint8_t>(encoded).subspan(kEncodedBitmapHeaderSize);
}

std::vector<uint8_t> CompressBitmap(std::span<const uint8_t> encoded) {
    const auto info = ReadEncodedBitmapInfo(encoded);
    // Bytes that are already compressed come back as a plain copy, so calling this twice does no
    // harm.
    if (info.Compression != StoredCompression::None) {
        return {encoded.begin(), encoded.end()};
    }
    return Compress(encoded.subspan(kEncodedBitmapHeaderSize), info.Size, info.Format, info.Layout);
}

EncodedBitmapInfo ReadEncodedBitmapInfo(std::span<const uint8_t> encoded) {
    // The length is tested first, as the other tests and the reads below index into the header.
    if (encoded.size() < kEncodedBitmapHeaderSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), encoded.begin()) ||
        encoded[4] != kVersion) {
        throw hresult_error(hr::unknown_image_format,
                            u"The stream does not hold an encoded bitmap this platform knows.");
    }
    EncodedBitmapInfo info;
    info.Format = static_cast<PixelFormat>(encoded[5]);
    info.Layout = static_cast<StoredLayout>(encoded[6]);
    info.Compression = static_cast<StoredCompression>(encoded[7]);
    info.Size = {GetUint32(&encoded[8]), GetUint32(&encoded[12])};
    if (info.Format != PixelFormat::Bgra8Premultiplied && info.Format != PixelFormat::Bgrx8) {
        ThrowBadImage(u"unknown pixel format.");
    }
    // The narrow layouts have no room for alpha, so they are valid only with Bgrx8.
    const bool narrowLayout = info.Layout == StoredLayout::Bgr || info.Layout == StoredLayout::Grey;
    if (!(info.Layout == StoredLayout::AsFormat ||
          (narrowLayout && info.Format == PixelFormat::Bgrx8)) ||
        (info.Compression != StoredCompression::Lz4 &&
         info.Compression != StoredCompression::None)) {
        ThrowBadImage(u"unknown way of storing its pixels.");
    }
    if (info.Size.Width == 0 || info.Size.Height == 0 ||
        FitWithinBitmapLimits(info.Size) != info.Size) {
        ThrowBadImage(u"its size is zero or past the bitmap limits.");
    }
    const size_t stored = encoded.size() - kEncodedBitmapHeaderSize;
    // The length must match exactly, so both cut-off and trailing bytes are refused. For
    // uncompressed pixels it must also fit the dimensions, which lets the decoders copy and widen
    // without further bounds checks; for LZ4, Decompress makes that check.
    if (GetUint32(&encoded[16]) != stored ||
        (info.Compression == StoredCompression::None &&
         stored != size_t{info.Size.Width} * info.Size.Height * BytesPerPixel(info.Layout))) {
        ThrowBadImage(u"its length does not match its header.");
    }
    return info;
}

namespace {

// The stored pixels of a compressed encoding, `size` bytes of them, into `into`; fails when
// they are damaged.
void Decompress(std::span<const uint8_t> compressed, uint8_t* into, size_t size) {
    const int length = LZ4_decompress_safe(
        reinterpret_cast<const char*>(compressed.data()), reinterpret_cast<char*>(into),
        static_cast<int>(compressed.size()), static_cast<int>(size));
    // Output that is too short is refused as well, or the tail of the buffer would pass off old or
    // unset bytes as pixels.
    if (length < 0 || static_cast<size_t>(length) != size) {
        ThrowBadImage(u"its pixels do not decompress to its size.");
    }
}

// The grey byte of each of three-byte pixels into `grey`, or false as soon as a block of
// them holds colour: a colour page is told from a grey one without reading it all.
bool ToGreyUntilColour(std::span<const uint8_t> bgr, uint8_t* grey) {
    constexpr size_t kBlock = 4096;
    const size_t count = bgr.size() / 3;
    // With 10000 pixels the blocks are 4096, 4096 and 1808. On false, `grey` is only partly filled
    // and must be discarded.
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        if (!ToGrey<3>(bgr.data() + 3 * start, n, grey + start)) {
            return false;
        }
    }
    return true;
}

} // namespace

PixelBuffer DecodeBitmapForDrawing(std::span<const uint8_t> encoded) {
    const auto info = ReadEncodedBitmapInfo(encoded);
    const bool grey = info.Layout == StoredLayout::Grey;
    // Compressed Bgr isn't searched for grey, because Compress has already tried that and would
    // have stored it as Grey.
    if (!grey &&
        !(info.Layout == StoredLayout::Bgr && info.Compression == StoredCompression::None)) {
        return DecodeBitmap(encoded);
    }
    PixelBuffer pixels;
    pixels.Width = info.Size.Width;
    pixels.Height = info.Size.Height;
    pixels.Format = PixelFormat::Grey8;
    pixels.Bytes.resize(size_t{pixels.Width} * pixels.Height);
    const std::span<const uint8_t> stored = encoded.subspan(kEncodedBitmapHeaderSize);
    if (!grey) {
        return ToGreyUntilColour(stored, pixels.Bytes.data()) ? pixels : DecodeBitmap(encoded);
    }
    if (info.Compression == StoredCompression::None) {
        std::copy(stored.begin(), stored.end(), pixels.Bytes.begin());
        return pixels;
    }
    // Grey pixels already have the layout of the result, so they decompress straight into it
    // without scratch memory.
    Decompress(stored, pixels.Bytes.data(), pixels.Bytes.size());
    return pixels;
}

PixelBuffer DecodeBitmap(std::span<const uint8_t> encoded) {
    const auto info = ReadEncodedBitmapInfo(encoded);
    // Filled only when compressed pixels need widening. It is declared out here so that the lease,
    // and with it `stored`, lasts until Expand has read them.
    std::optional<Scratch::Lease> scratch;
    PixelBuffer pixels;
    pixels.Width = info.Size.Width;
    pixels.Height = info.Size.Height;
    pixels.Format = info.Format;
    pixels.Bytes.resize(size_t{pixels.Stride()} * pixels.Height);
    std::span<const uint8_t> stored = encoded.subspan(kEncodedBitmapHeaderSize);
    if (info.Compression == StoredCompression::Lz4) {
        const size_t size = size_t{pixels.Width} * pixels.Height * BytesPerPixel(info.Layout);
        uint8_t* into = info.Layout == StoredLayout::AsFormat ? pixels.Bytes.data()
                                                              : scratch.emplace().Stored(size);
        Decompress(stored, into, size);
        if (info.Layout == StoredLayout::AsFormat) {
            return pixels;
        }
        stored = {into, size};
    }
    Expand(stored, info.Layout, pixels.Bytes.data());
    return pixels;
}

} // namespace platform::imaging
