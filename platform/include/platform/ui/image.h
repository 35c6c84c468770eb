#pragma once
// Shows a bitmap, scaled into the element's laid-out size, with translucent marks over it
// (the highlights of found text, of selected text); the bitmap can be drawn with its
// lightness turned over (imaging/invert_lightness.h), for dark pages, without a new one.

#include "platform/imaging/bitmap_image.h"
#include "platform/ui/framework_element.h"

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

class Image : public FrameworkElement {
public:
    std::shared_ptr<imaging::BitmapImage> Source() const { return source_; }
    void Source(std::shared_ptr<imaging::BitmapImage> value);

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
    std::vector<ImageMark> marks_;
    bool invertLightness_ = false;
};

} // namespace platform::ui
