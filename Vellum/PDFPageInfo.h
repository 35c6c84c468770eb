#pragma once
// One loaded page: its size unscaled and as laid out, its slot in the strip, the
// image that shows it and the scale of the bitmap that image holds. Its renders are the
// control's render queue's (RenderQueue.h).
//
// Layout is in the window's layout units (device-independent pixels): the page takes
// scaledWidth × scaledHeight of them. Its bitmap is rendered at the window's device pixels,
// layoutScale × deviceScale pixels a unit of the page, so that the compositor copies it
// pixel for pixel and text stays sharp on a screen of any density.

#include "PageTurn.h"
#include "platform/cancellation.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform::ui {
class Image;
}
namespace platform::pdf {
class PdfPage;
}

namespace Vellum {

class PDFPageInfo {
public:
    PDFPageInfo(std::shared_ptr<platform::ui::Image> image,
                std::shared_ptr<platform::pdf::PdfPage> pdfPage, double scale,
                double initialRenderScale, PageTurn turn = {});
    // Moving carries every field over, the claimed render scale included.
    PDFPageInfo(PDFPageInfo&& other) noexcept = default;
    PDFPageInfo& operator=(PDFPageInfo&& other) noexcept;
    // A render still in flight for a destroyed record ends without touching anything.
    ~PDFPageInfo();

    // Shows the page turned so from now on: its unscaled size turns with it (the caller
    // lays the strip out again), and its bitmap, drawn the old way, is let go.
    void Turn(PageTurn value);

    // The bitmap is too coarse for the layout at the window's scale, or more than twice as
    // fine as needed.
    bool NeedsRender() const;
    // The scale the page's bitmap is wanted at: its pixels a unit of the page.
    double BitmapScale() const { return layoutScale * deviceScale; }
    // How much of the page lies between two offsets along the scroll axis.
    uint32_t VisibleExtent(double a, double b, bool horizontal) const;

    double RenderScale() const { return target_ ? target_->renderScale.load() : unclaimedScale_; }

    // What the shown bitmap keeps in memory (its encoded bytes); 0 without one.
    size_t BitmapBytes() const;
    // What it keeps for long: its compressed bytes; 0 for a fresh render until it has
    // compressed itself, moments later.
    size_t StoredBitmapBytes() const;
    // Lets go of the shown bitmap, and of the result of any render in flight, so that
    // the page needs a render again.
    void DropBitmap();

    // The page as shown: turned, unscaled.
    uint32_t pageHeight = 0;
    uint32_t pageWidth = 0;
    PageTurn turn;
    // At least 1 each.
    uint32_t scaledHeight = 0;
    uint32_t scaledWidth = 0;
    // Where the page's slot starts along a vertical and a horizontal strip. Doubles
    // hold every sum of 32-bit lengths exactly up to 2^53: exact at any page count.
    double top = 0;
    double left = 0;
    double layoutScale = 0;
    // The device pixels a layout unit takes in the window the page shows in.
    double deviceScale = 1;
    std::shared_ptr<platform::ui::Image> image;
    std::shared_ptr<platform::pdf::PdfPage> pdfPage;

private:
    friend class RenderQueue;

    void Retire();
    // The unscaled size of the page as turned.
    void MeasureShownPage();

    // What a render in flight may still reach once its record is gone: the claimed
    // scale, whether the record (and so its image) is still current, and how to abort
    // the render of the newest claim once its result can no longer show.
    struct RenderTarget {
        std::atomic<double> renderScale;
        std::atomic<bool> retired{false};
        // Made by the first claim.
        std::optional<platform::CancellationSource> claim;
        explicit RenderTarget(double initial) : renderScale(initial) {}
    };
    // Made by the first render the record is given (a million records need none until
    // they are rendered); until then its scale is `unclaimedScale`.
    std::shared_ptr<RenderTarget> const& Target() const;
    mutable std::shared_ptr<RenderTarget> target_;
    double unclaimedScale_ = 0;
};

} // namespace Vellum
