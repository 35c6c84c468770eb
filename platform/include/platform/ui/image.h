#pragma once
// Shows a bitmap, scaled into the element's laid-out size.

#include "platform/imaging/bitmap_image.h"
#include "platform/ui/framework_element.h"

#include <memory>

namespace platform::ui {

class Image : public FrameworkElement {
public:
    std::shared_ptr<imaging::BitmapImage> Source() const { return source_; }
    void Source(std::shared_ptr<imaging::BitmapImage> value);

protected:
    // Without an explicit size, an image wants its bitmap's pixel size.
    Size MeasureOverride(Size available) override;

private:
    std::shared_ptr<imaging::BitmapImage> source_;
};

} // namespace platform::ui
