#include "platform/imaging/bitmap_image.h"

namespace platform::imaging {

namespace {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

} // namespace

IAsyncAction
BitmapImage::SetSourceAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream) {
    return SetSource(std::move(stream), false, Packing::Later);
}

IAsyncAction
BitmapImage::SetSourceForDrawingAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream) {
    return SetSource(std::move(stream), true, Packing::Later);
}

IAsyncAction BitmapImage::SetBriefSourceForDrawingAsync(
    std::shared_ptr<storage::InMemoryRandomAccessStream> stream) {
    return SetSource(std::move(stream), true, Packing::Never);
}

IAsyncAction
BitmapImage::SetPackedSourceAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream) {
    return SetSource(std::move(stream), false, Packing::First);
}

IAsyncAction BitmapImage::SetSource(std::shared_ptr<storage::InMemoryRandomAccessStream> stream,
                                    bool decodeAhead, Packing packing) {
    if (!stream) {
        throw hresult_error(hr::pointer);
    }
    auto self = get_strong<BitmapImage>();
    Bytes bytes = stream->Share();
    if (packing == Packing::First) {
        // Made before the co_await, as below.
        auto compressing = RunOnWorker<Bytes>([bytes] {
            return std::make_shared<const std::vector<uint8_t>>(CompressBitmap(*bytes));
        });
        bytes = co_await compressing;
    }
    std::shared_ptr<const PixelBuffer> ahead;
    if (decodeAhead) {
        // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
        // inside a co_await expression twice.
        auto decoding = RunOnWorker<std::shared_ptr<const PixelBuffer>>([bytes] {
            return std::make_shared<const PixelBuffer>(DecodeBitmapForDrawing(*bytes));
        });
        ahead = co_await decoding;
    } else {
        // Only the header needs checking, which is too little work to send to a worker;
        // the source still changes on a later turn, as an asynchronous call promises.
        auto turn = NextTurn();
        co_await turn;
    }
    const auto info = ReadEncodedBitmapInfo(*bytes);
    self->encoded_ = bytes;
    self->identity_ = std::make_shared<const char>(0);
    self->ahead_ = std::move(ahead);
    self->info_ = info;
    if (packing == Packing::Later && info.Compression == StoredCompression::None) {
        FireAndForget(self->CompressInBackground(bytes), "imaging: compressing a bitmap");
    }
}

IAsyncAction
BitmapImage::CompressInBackground(std::shared_ptr<const std::vector<uint8_t>> uncompressed) {
    auto weak = get_weak<BitmapImage>();
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto compressing = RunOnWorker<Bytes>([uncompressed] {
        return std::make_shared<const std::vector<uint8_t>>(CompressBitmap(*uncompressed));
    });
    auto compressed = co_await compressing;
    auto self = weak.lock();
    if (self && self->encoded_ == uncompressed) {
        self->encoded_ = std::move(compressed);
        self->info_ = ReadEncodedBitmapInfo(*self->encoded_);
        // Pixels decoded ahead that no draw has taken by now are for a page not on
        // screen after all (one rendered ahead of the view): they are not kept for it.
        self->ahead_.reset();
    }
}

PixelBuffer BitmapImage::Decode() const {
    if (!encoded_) {
        throw hresult_error(hr::illegal_method_call, u"The bitmap has no source yet.");
    }
    return DecodeBitmap(*encoded_);
}

PixelBuffer BitmapImage::DecodeForDrawing() const {
    if (!encoded_) {
        throw hresult_error(hr::illegal_method_call, u"The bitmap has no source yet.");
    }
    return DecodeBitmapForDrawing(*encoded_);
}

} // namespace platform::imaging
