#pragma once
// Dark pages from light ones, as readers' night modes draw them: each pixel's lightness
// (HSL's, the mean of its largest and smallest channel) is turned over while its hue and
// saturation stay, so white paper turns black, black text white, and a red heading stays
// red. That is adding the same amount, 255 - largest - smallest, to every channel; doing
// it twice gives the pixel back exactly.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"

#include <cstdint>

namespace platform::imaging {

// One pixel's B, G, R bytes, in place.
inline void InvertLightness(uint8_t* bgr) {
    const int largest =
        bgr[0] > bgr[1] ? (bgr[0] > bgr[2] ? bgr[0] : bgr[2]) : (bgr[1] > bgr[2] ? bgr[1] : bgr[2]);
    const int smallest =
        bgr[0] < bgr[1] ? (bgr[0] < bgr[2] ? bgr[0] : bgr[2]) : (bgr[1] < bgr[2] ? bgr[1] : bgr[2]);
    const int shift = 255 - largest - smallest;
    for (int channel = 0; channel < 3; ++channel) {
        bgr[channel] = static_cast<uint8_t>(bgr[channel] + shift);
    }
}

// Every pixel of `area` that lies inside `frame`; the fourth byte stays.
void InvertLightness(PixelBuffer& frame, PixelRect area);

} // namespace platform::imaging
