#include "platform/ui/image.h"

#include <cmath>

namespace platform::ui {

void Image::Source(std::shared_ptr<imaging::BitmapImage> value) {
    source_ = std::move(value);
    detail_ = {};
    // The bitmap's size matters to layout only where the image has no size of its own.
    if (std::isnan(Width()) || std::isnan(Height())) {
        InvalidateLayout();
    }
}

Size Image::MeasureOverride(Size) {
    if (!source_) {
        return {};
    }
    return {double(source_->PixelWidth()), double(source_->PixelHeight())};
}

} // namespace platform::ui
