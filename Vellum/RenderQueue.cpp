#include "RenderQueue.h"

#include "FirstPageNote.h"
#include "LiveAllocator.h"
#include "PreviewOrder.h"
#include "StripGeometry.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/pdf/pdf_page.h"
#include "platform/storage/in_memory_random_access_stream.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <exception>

namespace Vellum {

using namespace platform;

namespace {

bool DrawnOnAScreen() {
    const auto window = ui::Window::Current();
    return window && window->Presented();
}

} // namespace

RenderQueue::RenderQueue(std::vector<PDFPageInfo>& controlPages,
                         AsyncReaderWriterLock const& controlLock, ui::UIElement const& control,
                         AfterRender rendered)
    : pages_(controlPages), stateLock_(controlLock), owner_(control),
      afterRender_(std::move(rendered)) {}

// Puts the requested page first, then the visible pages after it, one page beyond those and up to
// two before. If page 5 is requested and 6 is also visible, the order is 5, 6, 7, 4, 3.
std::vector<size_t> RenderQueue::VisibleOrder(std::vector<PDFPageInfo> const& pages,
                                              size_t pageIndex, double windowStart,
                                              double windowEnd, bool horizontal) {
    std::vector<size_t> order{pageIndex};
    size_t j = pageIndex + 1;
    while (j < pages.size() && pages[j].VisibleExtent(windowStart, windowEnd, horizontal) > 0) {
        order.push_back(j++);
    }
    // May equal the number of pages; RenderInOrder skips such an index.
    order.push_back(j);
    if (pageIndex >= 1) {
        order.push_back(pageIndex - 1);
    }
    if (pageIndex >= 2) {
        order.push_back(pageIndex - 2);
    }
    return order;
}

imaging::PixelSize RenderQueue::BitmapSize(PDFPageInfo const& page, double scale) {
    const auto size = page.turn.Shown(page.pdfPage->Size());
    const double device = page.deviceScale;
    // The page's length in layout units at the scale, then in the window's pixels: the
    // bitmap of a page as laid out fills its rectangle of device pixels exactly.
    return {ScaledLength(ScaledLength(size.Width, scale / device), device),
            ScaledLength(ScaledLength(size.Height, scale / device), device)};
}

IAsyncAction RenderQueue::Render(PDFPageInfo const& page, double requestedScale,
                                 CancellationToken stop, bool seenNow,
                                 std::optional<imaging::PixelRect> firstPart) {
    // Everything the render needs after its first wait is copied here: the record
    // itself may be moved or destroyed before the render completes.
    const auto target = page.Target();
    const auto shownIn = page.image;
    const auto pdfPage = page.pdfPage;
    const double needed = page.BitmapScale();
    const PageTurn turn = page.turn;
    const auto whole = BitmapSize(page, requestedScale);
    if (firstPart) {
        firstPart = imaging::Intersect(*firstPart, {0, 0, static_cast<int32_t>(whole.Width),
                                                    static_cast<int32_t>(whole.Height)});
        if (firstPart->IsEmpty()) {
            firstPart.reset();
        }
    }

    double before = 0;
    for (;;) {
        double current = target->renderScale.load();
        if (!(needed > current || current > 2 * needed)) {
            co_return;
        }
        if (target->renderScale.compare_exchange_strong(current, requestedScale)) {
            before = current;
            break;
        }
        if (target->renderScale.load() > requestedScale) {
            co_return; // a finer render has claimed the page
        }
    }
    // Only the newest claim can show its bitmap: the render of the one before stops.
    const CancellationSource wanted;
    if (target->claim) {
        target->claim->Cancel();
    }
    target->claim = wanted;
    const auto stopping = stop.Subscribe([wanted] { wanted.Cancel(); });
    const auto stillShows = [&target, requestedScale] {
        return !target->retired.load() && target->renderScale.load() == requestedScale;
    };

    pdf::PdfPageRenderOptions options;
    options.DestinationWidth = whole.Width;
    options.DestinationHeight = whole.Height;
    options.QuarterTurns = turn.quarters;
    // Asked once the pixels are drawn: the window may have shown its first frame meanwhile.
    const auto decodeAhead = [seenNow] { return seenNow && DrawnOnAScreen(); };
    auto stream = MakeShared<storage::InMemoryRandomAccessStream>();
    auto bitmap = MakeShared<imaging::BitmapImage>();
    try {
        if (firstPart) {
            auto partOptions = options;
            partOptions.Part = *firstPart;
            auto partStream = MakeShared<storage::InMemoryRandomAccessStream>();
            auto rendering = pdfPage->RenderToStreamAsync(partStream, partOptions, wanted.Token());
            co_await rendering;
            if (!stillShows()) {
                co_return;
            }
            auto detail = MakeShared<imaging::BitmapImage>();
            // Shown only until the whole page takes its place: never compressed.
            auto decoding = detail->SetBriefSourceForDrawingAsync(partStream);
            co_await decoding;
            if (!stillShows()) {
                co_return;
            }
            shownIn->Detail({detail, uint32_t(firstPart->X), uint32_t(firstPart->Y), whole.Width,
                             whole.Height});
        }
        auto rendering = pdfPage->RenderToStreamAsync(stream, options, wanted.Token());
        co_await rendering;
        // Overtaken while the engine finished drawing: nothing of it will show, and its
        // decode would hold up the render that overtook it.
        if (!stillShows()) {
            co_return;
        }
        // A page rendered to be seen now is decoded on a worker too, so that the frame that
        // shows it need not. One that may never be seen is compressed before it is shown,
        // so that the bitmap budget counts it at what it keeps. Where no display draws
        // frames (a headless run), a page seen now compresses itself once it shows.
        auto decoding = !seenNow        ? bitmap->SetPackedSourceAsync(stream)
                        : decodeAhead() ? bitmap->SetSourceForDrawingAsync(stream)
                                        : bitmap->SetSourceAsync(stream);
        co_await decoding;
    } catch (hresult_error const& error) {
        const bool givenUp = stop.IsCancelled();
        if (error.code() != hr::abort || (stillShows() && !givenUp)) {
            throw;
        }
        if (givenUp) {
            double mine = requestedScale;
            target->renderScale.compare_exchange_strong(mine, before);
        }
        co_return;
    }
    if (stillShows()) {
        shownIn->Source(bitmap);
        NoteFirstPageShown(*shownIn);
    }
}

IAsyncAction RenderQueue::RenderInOrder(std::vector<size_t> order, size_t together,
                                        Parts firstParts) {
    together = std::min(together, order.size());
    firstParts.resize(together);
    std::vector<size_t> started;
    std::vector<IAsyncAction> renders;
    for (size_t k = 0; k < together; ++k) {
        const size_t index = order[k];
        if (index < pages_.size() && pages_[index].NeedsRender()) {
            started.push_back(index);
            renders.push_back(
                Render(pages_[index], pages_[index].BitmapScale(), {}, true, firstParts[k]));
        }
    }
    std::exception_ptr failure;
    for (size_t k = 0; k < renders.size(); ++k) {
        try {
            co_await renders[k];
            afterRender_(started[k]);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Those ahead of the view and behind it may never be seen: their pixels are decoded
    // when they are first drawn, if they ever are.
    for (size_t k = together; k < order.size(); ++k) {
        const size_t index = order[k];
        // A load may have replaced the records meanwhile.
        if (index < pages_.size() && pages_[index].NeedsRender()) {
            auto rendering = Render(pages_[index], pages_[index].BitmapScale(), {}, false);
            co_await rendering;
            afterRender_(index);
        }
    }
}

IAsyncAction RenderQueue::Preview(size_t currentPage, double scale) {
    const CancellationSource pass;
    EndPreviewPass();
    previewPass_ = pass;
    for (const size_t i : PreviewOrder(currentPage, pages_.size(), kPreviewReach)) {
        if (i >= pages_.size() || pass.IsCancelled() || PreviewMustYield()) {
            break;
        }
        auto rendering = Render(pages_[i], scale * pages_[i].deviceScale, pass.Token(), false);
        co_await rendering;
        if (!afterRender_(i) || pass.IsCancelled()) {
            break;
        }
    }
}

void RenderQueue::EndPreviewPass() {
    if (previewPass_) {
        previewPass_->Cancel();
    }
}

bool RenderQueue::PreviewMustYield() const {
    const auto* dispatcher = Dispatcher::Current();
    // Previews give way to a waiting exclusive lock and stop once the control has no window or the
    // thread is shutting down. A thread without a dispatcher does not count as shutting down.
    return stateLock_.ExclusiveWaiting() || !owner_.OwnerWindow() ||
           (dispatcher != nullptr && dispatcher->ShutdownRequested());
}

} // namespace Vellum
