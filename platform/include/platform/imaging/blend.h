#pragma once
// Laying colour over a pixel of a frame ("source over"). A frame's fourth byte is its
// alpha and its colour is premultiplied by it, so the same write serves an opaque frame
// and a transparent layer drawn on its own and laid over others later: over an opaque
// pixel (alpha 255) the colour comes out as plain mixing would give, and the alpha stays
// 255; over a transparent one the pixel holds the premultiplied colour and its alpha.
// Each byte is rounded half up.

#include <cstdint>

namespace platform::imaging {

// Lays a colour already multiplied by its alpha over the pixel at `bgra` (B, G, R, A):
// `b`, `g` and `r` run from 0 to 255 * `alpha`, `alpha` from 0 to 1. Each byte becomes
// its contribution plus what lies below times (1 - alpha): the colour bytes b, g, r; the
// alpha byte 255 * alpha.
inline void BlendOverPremultiplied(uint8_t* bgra, double b, double g, double r, double alpha) {
    if (alpha <= 0) {
        return;
    }
    if (alpha >= 1) {
        alpha = 1;
    }
    const double below = 1 - alpha;
    // Never negative, and never past 255.5: truncating after adding a half rounds.
    bgra[0] = uint8_t(bgra[0] * below + b + 0.5);
    bgra[1] = uint8_t(bgra[1] * below + g + 0.5);
    bgra[2] = uint8_t(bgra[2] * below + r + 0.5);
    bgra[3] = uint8_t(bgra[3] * below + 255 * alpha + 0.5);
}

// Lays the colour (b, g, r) of alpha `a` (0..255, not premultiplied) over the pixel at
// `bgra`, covering `coverage` (0..1) of it, as an anti-aliased edge does: with
// s = a / 255 * coverage, colour = colour * s + below * (1 - s), alpha = 255 * s +
// below * (1 - s).
inline void BlendOver(uint8_t* bgra, uint8_t b, uint8_t g, uint8_t r, uint8_t a, double coverage) {
    const double s = a / 255.0 * (coverage < 1 ? coverage : 1);
    BlendOverPremultiplied(bgra, b * s, g * s, r * s, s);
}

} // namespace platform::imaging
