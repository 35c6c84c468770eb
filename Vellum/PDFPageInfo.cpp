#include "PDFPageInfo.h"

#include "LiveAllocator.h"
#include "Truncate.h"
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
    scaledHeight = TruncateToUInt32(pageHeight * scale);
    scaledWidth = TruncateToUInt32(pageWidth * scale);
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
    options.DestinationHeight = TruncateToUInt32(double(size.Height) * requestedScale);
    options.DestinationWidth = TruncateToUInt32(double(size.Width) * requestedScale);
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
    const uint32_t lo = TruncateToUInt32(std::min(a, b));
    const uint32_t hi = TruncateToUInt32(std::max(a, b));
    const uint32_t start = static_cast<uint32_t>(horizontal ? left : top);
    const uint32_t end = start + (horizontal ? scaledWidth : scaledHeight);
    if (lo <= start && start <= hi) {
        return std::min(hi, end) - start;
    }
    if (lo <= end && end <= hi) {
        return end - std::max(start, lo);
    }
    if (start <= lo && end >= hi) {
        return hi - lo;
    }
    return 0;
}

} // namespace Vellum
