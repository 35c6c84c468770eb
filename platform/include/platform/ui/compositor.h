#pragma once
// Draws a window's element tree, as laid out last, into a frame of the window's client
// size at its rasterization scale (ClientSize × scale device pixels): the window is cleared to
// white (the colour of a page and of an empty window), each control's solid background brush fills
// its rectangle, and each image's bitmap is scaled into its rectangle (imaging/draw_scaled.h), its
// finer detail over it where it has one (ui/image.h). A
// scroll viewer, and an element that clips to its bounds, clips its content to its own rectangle.
// An element with a transform or an opacity is drawn into a layer of its own, which then goes onto
// the frame through them (sampled between pixels where it is turned or scaled). Rectangles are
// snapped to whole device pixels, so a bitmap whose size is its rectangle's in device pixels is
// copied pixel for pixel; each drawable draws its borders, radii and text at the scale.
//
// Only what is visible is visited: the children of a stack panel are found by a binary
// search along the stacking axis, so a frame costs the same with two pages loaded as
// with thousands, and no bitmap outside the clip is decoded. Decoded pixels are kept in
// a DecodedBitmapCache within its memory budget. The window's overlays are drawn last, each
// at its place, over everything else. Used on the UI thread.

#include "platform/imaging/decoded_bitmap_cache.h"
#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"
#include "platform/ui/window.h"

#include <cstdint>

namespace platform::ui {

class FrameworkElement;
class StackPanel;
class UIElement;

class Compositor {
public:
    // What the last frame did.
    struct FrameStats {
        uint32_t ElementsVisited = 0;
        uint32_t ImagesDrawn = 0;
    };

    explicit Compositor(
        size_t decodedBitmapBudgetBytes = imaging::DecodedBitmapCache::kDefaultBudgetBytes);

    // A new opaque frame (Bgrx8, the fourth byte 255).
    imaging::PixelBuffer Render(Window const& window);
    // Draws into `frame`, resized to the window's client size, so that its memory is
    // reused from frame to frame. Fails as decoding a bitmap does.
    void Render(Window const& window, imaging::PixelBuffer& frame);

    FrameStats const& LastFrame() const { return stats_; }
    imaging::DecodedBitmapCache& DecodedBitmaps() { return decoded_; }

private:
    // `originX`, `originY`: the window position of the element's parent, in layout units;
    // clips are in the frame's device pixels.
    void Draw(UIElement const& element, double originX, double originY, imaging::PixelRect clip,
              imaging::PixelBuffer& frame);
    // The element without its transform and opacity.
    void DrawPlain(UIElement const& element, double originX, double originY,
                   imaging::PixelRect clip, imaging::PixelBuffer& frame);
    // The element with its transform and opacity: drawn plainly into a layer of its own,
    // then onto the frame through them.
    void DrawLayer(FrameworkElement const& element, double originX, double originY,
                   imaging::PixelRect clip, imaging::PixelBuffer& frame);
    void DrawStacked(StackPanel const& panel, double originX, double originY,
                     imaging::PixelRect clip, imaging::PixelBuffer& frame);

    imaging::DecodedBitmapCache decoded_;
    FrameStats stats_;
    // The window's scale, for the frame being drawn.
    double scale_ = 1;
    // The overlay being drawn, over the rest of the window.
    UIElement const* overlay_ = nullptr;
};

} // namespace platform::ui
