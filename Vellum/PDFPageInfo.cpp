#include "PDFPageInfo.h"

#include "LiveAllocator.h"
#include "StripGeometry.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/pdf/pdf_page.h"
#include "platform/storage/in_memory_random_access_stream.h"
#include "platform/ui/image.h"

#include <algorithm>

namespace Vellum {

using namespace platform;

PDFPageInfo::PDFPageInfo(std::shared_ptr<ui::Image> pageImage, std::shared_ptr<pdf::PdfPage> page,
                         double scale, double initialRenderScale)
    : image(std::move(pageImage)), pdfPage(std::move(page)),
      target(MakeShared<RenderTarget>(initialRenderScale)) {
    const auto size = pdfPage->Size();
    pageHeight = TruncateToUInt32(size.Height);
    pageWidth = TruncateToUInt32(size.Width);
    scaledHeight = ScaledLength(pageHeight, scale);
    scaledWidth = ScaledLength(pageWidth, scale);
    layoutScale = scale;
}

PDFPageInfo& PDFPageInfo::operator=(PDFPageInfo&& other) noexcept {
    if (this != &other) {
        Retire();
        pageHeight = other.pageHeight;
        pageWidth = other.pageWidth;
        scaledHeight = other.scaledHeight;
        scaledWidth = other.scaledWidth;
        top = other.top;
        left = other.left;
        layoutScale = other.layoutScale;
        image = std::move(other.image);
        pdfPage = std::move(other.pdfPage);
        target = std::move(other.target);
    }
    return *this;
}

PDFPageInfo::~PDFPageInfo() {
    Retire();
}

void PDFPageInfo::Retire() {
    if (target) {
        target->retired = true;
    }
}

bool PDFPageInfo::NeedsRender() const {
    const double current = target->renderScale.load();
    return layoutScale > current || current > 2 * layoutScale;
}

size_t PDFPageInfo::BitmapBytes() const {
    const auto bitmap = image->Source();
    const auto bytes = bitmap ? bitmap->EncodedBytes() : nullptr;
    return bytes ? bytes->size() : 0;
}

void PDFPageInfo::DropBitmap() {
    image->Source(nullptr);
    // No claim is ever at 0, so no render in flight shows its result now.
    target->renderScale = 0;
}

IAsyncAction PDFPageInfo::Render(double requestedScale) {
    // Everything the render needs after its first wait is copied here: the record
    // itself may be moved or destroyed before the render completes.
    const auto claim = target;
    const auto shownIn = image;
    const auto page = pdfPage;
    const double layout = layoutScale;

    for (;;) {
        double current = claim->renderScale.load();
        if (!(layout > current || current > 2 * layout)) {
            co_return;
        }
        if (claim->renderScale.compare_exchange_strong(current, requestedScale)) {
            break;
        }
        if (claim->renderScale.load() > requestedScale) {
            co_return; // a finer render has claimed the page
        }
    }

    const auto size = page->Size();
    pdf::PdfPageRenderOptions options;
    options.DestinationHeight = ScaledLength(size.Height, requestedScale);
    options.DestinationWidth = ScaledLength(size.Width, requestedScale);
    auto stream = MakeShared<storage::InMemoryRandomAccessStream>();
    auto rendering = page->RenderToStreamAsync(stream, options);
    co_await rendering;
    auto bitmap = MakeShared<imaging::BitmapImage>();
    auto decoding = bitmap->SetSourceAsync(stream);
    co_await decoding;

    // Only the newest claim shows its bitmap, and only while its record is current.
    if (!claim->retired.load() && claim->renderScale.load() == requestedScale) {
        shownIn->Source(bitmap);
    }
}

uint32_t PDFPageInfo::VisibleExtent(double a, double b, bool horizontal) const {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double start = horizontal ? left : top;
    const double end = start + (horizontal ? scaledWidth : scaledHeight);
    return TruncateToUInt32(std::min(hi, end) - std::max(lo, start));
}

} // namespace Vellum
