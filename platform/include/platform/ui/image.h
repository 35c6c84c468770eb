#pragma once
// Shows a bitmap, scaled into the element's laid-out size, with translucent marks over it
// (the highlights of found text, of selected text); the bitmap can be drawn with its
// lightness turned over (imaging/invert_lightness.h), for dark pages, without a new one.

#include "platform/imaging/bitmap_image.h"
#include "platform/ui/framework_element.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui {

// A rectangle laid over an image, in fractions of its width and height (0 to 1 across
// it), so that it stays over the same part of the bitmap at any size; its colour is
// blended over the bitmap by its alpha.
struct ImageMark {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    Color color;
    bool operator==(ImageMark const&) const = default;
};

// A finer bitmap of a part of the image, drawn over its source: the part at (x, y) of the
// image as a bitmap of fullWidth × fullHeight pixels, the size of the bitmap, scaled with
// the whole to the element's size. A page zoomed far shows what is on screen sharp this
// way long before its whole bitmap at that size is drawn.
struct ImageDetail {
    std::shared_ptr<imaging::BitmapImage> bitmap;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t fullWidth = 0;
    uint32_t fullHeight = 0;
};

class Image : public FrameworkElement {
public:
    std::shared_ptr<imaging::BitmapImage> Source() const { return source_; }
    // A new source lets the detail go.
    void Source(std::shared_ptr<imaging::BitmapImage> value);

    ImageDetail const& Detail() const { return detail_; }
    void Detail(ImageDetail value) { detail_ = std::move(value); }

    // Drawn in order, each over the bitmap and the marks before it.
    std::vector<ImageMark> const& Marks() const { return marks_; }
    void Marks(std::vector<ImageMark> value) { marks_ = std::move(value); }

    // The bitmap drawn dark for light (the marks keep their colours).
    bool InvertLightness() const { return invertLightness_; }
    void InvertLightness(bool value) { invertLightness_ = value; }

protected:
    // Without an explicit size, an image wants its bitmap's pixel size.
    Size MeasureOverride(Size available) override;

private:
    std::shared_ptr<imaging::BitmapImage> source_;
    ImageDetail detail_;
    std::vector<ImageMark> marks_;
    bool invertLightness_ = false;
};

} // namespace platform::ui
