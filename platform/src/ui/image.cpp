#include "platform/ui/image.h"

namespace platform::ui {

void Image::Source(std::shared_ptr<imaging::BitmapImage> value) {
    source_ = std::move(value);
    InvalidateLayout();
}

Size Image::MeasureOverride(Size) {
    if (!source_) {
        return {};
    }
    return {float(source_->PixelWidth()), float(source_->PixelHeight())};
}

} // namespace platform::ui
