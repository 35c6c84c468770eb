/*
 * Keeps a page's size and place in the strip, and judges whether its bitmap still suits the scale.
 * The record reaches renders in flight through a RenderTarget made on first need: Retire marks it
 * for good when the record is destroyed or overwritten, while DropBitmap sets its scale to 0 and
 * leaves it usable. Both cancel the claim in progress.
 */
#include "PDFPageInfo.h"

#include "LiveAllocator.h"
#include "StripGeometry.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/pdf/pdf_page.h"
#include "platform/ui/image.h"

#include <algorithm>

namespace Vellum {

using namespace platform;

PDFPageInfo::PDFPageInfo(std::shared_ptr<ui::Image> pageImage, std::shared_ptr<pdf::PdfPage> page,
                         double scale, double initialRenderScale, PageTurn pageTurn)
    : turn(pageTurn), image(std::move(pageImage)), pdfPage(std::move(page)),
      unclaimedScale_(initialRenderScale) {
    // Needs turn and pdfPage already set, and must come before the scaled lengths, which are
    // computed from what it measures.
    MeasureShownPage();
    scaledHeight = ScaledLength(pageHeight, scale);
    scaledWidth = ScaledLength(pageWidth, scale);
    layoutScale = scale;
}

PDFPageInfo& PDFPageInfo::operator=(PDFPageInfo&& other) noexcept {
    if (this != &other) {
        // Must come before target_ is replaced, or a render for the overwritten page would not
        // learn that its record is gone.
        Retire();
        pageHeight = other.pageHeight;
        pageWidth = other.pageWidth;
        turn = other.turn;
        scaledHeight = other.scaledHeight;
        scaledWidth = other.scaledWidth;
        top = other.top;
        left = other.left;
        layoutScale = other.layoutScale;
        deviceScale = other.deviceScale;
        image = std::move(other.image);
        pdfPage = std::move(other.pdfPage);
        // Leaves the other record without a target, so its destructor does not retire the one now
        // held here.
        target_ = std::move(other.target_);
        unclaimedScale_ = other.unclaimedScale_;
    }
    return *this;
}

PDFPageInfo::~PDFPageInfo() {
    Retire();
}

void PDFPageInfo::Retire() {
    if (target_) {
        target_->retired = true;
        if (target_->claim) {
            target_->claim->Cancel();
        }
    }
}

std::shared_ptr<PDFPageInfo::RenderTarget> const& PDFPageInfo::Target() const {
    if (!target_) {
        // Starts from the scale kept while there was no target, which DropBitmap resets to 0.
        target_ = MakeShared<RenderTarget>(unclaimedScale_);
    }
    return target_;
}

void PDFPageInfo::Turn(PageTurn value) {
    if (value == turn) {
        return;
    }
    turn = value;
    MeasureShownPage();
    // The bitmap shows the old turn. The scaled lengths are not touched here, only the unscaled
    // size.
    DropBitmap();
}

void PDFPageInfo::MeasureShownPage() {
    const auto size = turn.Shown(pdfPage->Size());
    pageHeight = TruncateToUInt32(size.Height);
    pageWidth = TruncateToUInt32(size.Width);
}

bool PDFPageInfo::NeedsRender() const {
    const double current = RenderScale();
    const double wanted = BitmapScale();
    // Renders again when the bitmap is too coarse or more than twice as fine as needed: for a
    // wanted 1.5, a bitmap at 1 or 3.1 is replaced and one at 3 stays.
    return wanted > current || current > 2 * wanted;
}

size_t PDFPageInfo::BitmapBytes() const {
    const auto bitmap = image->Source();
    const auto bytes = bitmap ? bitmap->EncodedBytes() : nullptr;
    return bytes ? bytes->size() : 0;
}

size_t PDFPageInfo::StoredBitmapBytes() const {
    const auto bitmap = image->Source();
    // An uncompressed bitmap counts as 0 here but in full in BitmapBytes.
    return bitmap && bitmap->Compressed() ? BitmapBytes() : 0;
}

void PDFPageInfo::DropBitmap() {
    image->Source(nullptr);
    unclaimedScale_ = 0;
    if (!target_) {
        return;
    }
    // No claim is ever at 0, so no render in flight shows its result now.
    target_->renderScale = 0;
    if (target_->claim) {
        target_->claim->Cancel();
    }
}

// The window's ends may come in either order. A page from 100 to 300 in a window from 400 to 250
// shows 300 - 250 = 50.
uint32_t PDFPageInfo::VisibleExtent(double a, double b, bool horizontal) const {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double start = horizontal ? left : top;
    const double end = start + (horizontal ? scaledWidth : scaledHeight);
    return TruncateToUInt32(std::min(hi, end) - std::max(lo, start));
}

} // namespace Vellum
