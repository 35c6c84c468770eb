#include "platform/imaging/encoded_bitmap.h"

#include "platform/hresult.h"

#include <algorithm>
#include <lz4.h>
#include <memory>

namespace platform::imaging {

namespace {

constexpr uint8_t kMagic[4] = {'L', 'Z', 'B', 'M'};
constexpr uint8_t kVersion = 1;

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

[[noreturn]] void ThrowBadImage(const char16_t* why) {
    throw hresult_error(hr::bad_image, hstring(u"The encoded bitmap is damaged: ") + why);
}

} // namespace

std::vector<uint8_t> EncodeBitmap(PixelBuffer const& pixels) {
    const auto rawSize = static_cast<int>(pixels.Bytes.size());
    const int bound = LZ4_compressBound(rawSize);
    // Sized for incompressible pixels, many times what a page needs: left uninitialised,
    // and only the part written is copied out, since the bytes are kept for long.
    auto scratch = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bound));
    const int packed = LZ4_compress_default(reinterpret_cast<const char*>(pixels.Bytes.data()),
                                            scratch.get(), rawSize, bound);
    if (packed <= 0 && rawSize > 0) {
        throw hresult_error(hr::fail, u"The bitmap could not be compressed.");
    }
    std::vector<uint8_t> encoded(kEncodedBitmapHeaderSize + static_cast<size_t>(packed));
    std::copy(std::begin(kMagic), std::end(kMagic), encoded.begin());
    encoded[4] = kVersion;
    encoded[5] = static_cast<uint8_t>(pixels.Format);
    PutUint32(&encoded[8], pixels.Width);
    PutUint32(&encoded[12], pixels.Height);
    PutUint32(&encoded[16], static_cast<uint32_t>(packed));
    std::copy(scratch.get(), scratch.get() + packed, encoded.begin() + kEncodedBitmapHeaderSize);
    return encoded;
}

EncodedBitmapInfo ReadEncodedBitmapInfo(std::span<const uint8_t> encoded) {
    if (encoded.size() < kEncodedBitmapHeaderSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), encoded.begin()) ||
        encoded[4] != kVersion) {
        throw hresult_error(hr::unknown_image_format,
                            u"The stream does not hold an encoded bitmap this platform knows.");
    }
    EncodedBitmapInfo info;
    info.Format = static_cast<PixelFormat>(encoded[5]);
    info.Size = {GetUint32(&encoded[8]), GetUint32(&encoded[12])};
    if (info.Format != PixelFormat::Bgra8Premultiplied && info.Format != PixelFormat::Bgrx8) {
        ThrowBadImage(u"unknown pixel format.");
    }
    if (info.Size.Width == 0 || info.Size.Height == 0 ||
        FitWithinBitmapLimits(info.Size) != info.Size) {
        ThrowBadImage(u"its size is zero or past the bitmap limits.");
    }
    if (GetUint32(&encoded[16]) != encoded.size() - kEncodedBitmapHeaderSize) {
        ThrowBadImage(u"its length does not match its header.");
    }
    return info;
}

PixelBuffer DecodeBitmap(std::span<const uint8_t> encoded) {
    const auto info = ReadEncodedBitmapInfo(encoded);
    PixelBuffer pixels;
    pixels.Width = info.Size.Width;
    pixels.Height = info.Size.Height;
    pixels.Format = info.Format;
    pixels.Bytes.resize(size_t{pixels.Stride()} * pixels.Height);
    const auto payload = encoded.subspan(kEncodedBitmapHeaderSize);
    const int unpacked = LZ4_decompress_safe(
        reinterpret_cast<const char*>(payload.data()), reinterpret_cast<char*>(pixels.Bytes.data()),
        static_cast<int>(payload.size()), static_cast<int>(pixels.Bytes.size()));
    if (unpacked < 0 || static_cast<size_t>(unpacked) != pixels.Bytes.size()) {
        ThrowBadImage(u"its pixels do not decompress to its size.");
    }
    return pixels;
}

} // namespace platform::imaging
