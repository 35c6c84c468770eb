#include "platform/imaging/bitmap_image.h"

namespace platform::imaging {

namespace {

struct CheckedSource {
    std::shared_ptr<const std::vector<uint8_t>> encoded;
    EncodedBitmapInfo info;
};

} // namespace

IAsyncAction
BitmapImage::SetSourceAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream) {
    if (!stream) {
        throw hresult_error(hr::pointer);
    }
    auto self = get_strong<BitmapImage>();
    auto bytes = std::make_shared<const std::vector<uint8_t>>(stream->Contents().begin(),
                                                              stream->Contents().end());
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto check = RunOnWorker<CheckedSource>([bytes] {
        return CheckedSource{bytes, ReadEncodedBitmapInfo(*bytes)};
    });
    auto source = co_await check;
    self->encoded_ = std::move(source.encoded);
    self->info_ = source.info;
}

PixelBuffer BitmapImage::Decode() const {
    if (!encoded_) {
        throw hresult_error(hr::illegal_method_call, u"The bitmap has no source yet.");
    }
    return DecodeBitmap(*encoded_);
}

} // namespace platform::imaging
