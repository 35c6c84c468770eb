/*
 * Passes each four-byte pixel of an area to the single-pixel InvertLightness, in place, after
 * clipping the area to the frame so that nothing outside is touched.
 */
#include "platform/imaging/invert_lightness.h"

namespace platform::imaging {

void InvertLightness(PixelBuffer& frame, PixelRect area) {
    const PixelRect inside =
        Intersect(area, PixelRect{0, 0, int32_t(frame.Width), int32_t(frame.Height)});
    for (int32_t y = inside.Y; y < inside.Bottom(); ++y) {
        uint8_t* pixel = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(inside.X) * 4;
        for (int32_t x = 0; x < inside.Width; ++x, pixel += 4) {
            InvertLightness(pixel);
        }
    }
}

} // namespace platform::imaging
