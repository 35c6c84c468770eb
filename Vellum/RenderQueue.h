#pragma once
// The one owner of a control's render scheduling: in what order its pages are rendered
// (around the current page: the page, the visible run after it, one page ahead and two
// behind; after a load, the preview pass), whether a render may start and whether its
// bitmap may show (the claim and staleness rule), and when optional work gives way.
//
// Optional work never holds anyone up: the preview pass ends as soon as a reload waits
// for the control's state lock, the control leaves its window or the application shuts
// down; a render whose bitmap could no longer show is aborted, before the engine starts
// it or while it draws.

#include "PDFPageInfo.h"
#include "platform/async.h"
#include "platform/async_rw_lock.h"
#include "platform/cancellation.h"
#include "platform/imaging/bitmap_limits.h"
#include "platform/imaging/pixel_rect.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {
class UIElement;
}

namespace Vellum {

class RenderQueue {
public:
    // Told of each page the queue has rendered and waited for; false when the stored
    // bitmaps are over their budget, which ends the preview pass.
    using AfterRender = std::function<bool(size_t pageIndex)>;

    // `pages`, `stateLock` and `owner` are the control's and outlive the queue.
    RenderQueue(std::vector<PDFPageInfo>& pages, platform::AsyncReaderWriterLock const& stateLock,
                platform::ui::UIElement const& owner, AfterRender afterRender);

    // The pages to render around `pageIndex`, in order: the page itself, the run after
    // it that lies in the window [windowStart, windowEnd], the first page past that run,
    // then the two pages before it. Indices may lie past the last page.
    static std::vector<size_t> VisibleOrder(std::vector<PDFPageInfo> const& pages, size_t pageIndex,
                                            double windowStart, double windowEnd, bool horizontal);

    // Claims `page` for a render at `scale` (the bitmap's pixels a unit of the page: its
    // BitmapScale() for the page as laid out) if the page needs one, renders it and shows
    // the bitmap unless a newer claim has been made or the record is gone. A render
    // overtaken that way is aborted and completes without failure, as does one stopped
    // through `stop`, whose claim is then withdrawn so that the page can be rendered
    // again. Other failures (shutdown's abort included) are the action's. A page rendered
    // to be seen now has its pixels decoded on a worker too; the pixels of one that may
    // never be seen (a preview, a page ahead of the view) are decoded when it is first
    // drawn, if it ever is. With `firstPart` (a part of the bitmap, in its pixels: what is
    // on screen of a page zoomed far), that part is rendered first and shown over the old
    // bitmap as its detail (ui/image.h), then the whole follows and replaces both.
    static platform::IAsyncAction
    Render(PDFPageInfo const& page, double scale, platform::CancellationToken stop = {},
           bool seenNow = true, std::optional<platform::imaging::PixelRect> firstPart = {});

    // The pixel size of the page's whole bitmap at `scale`.
    static platform::imaging::PixelSize BitmapSize(PDFPageInfo const& page, double scale);

    // Renders each page of `order` that needs it at its bitmap scale, one after another,
    // looking each record up anew after every wait; the first failure ends it. The first
    // `together` pages (those on screen) are rendered side by side instead, each on an
    // opening of its own as far as the document has them, and the rest follow once all
    // of them are done; a failure among them ends it once they are. `firstParts` holds,
    // for each of those, the part of it to render first (Render's `firstPart`).
    using Parts = std::vector<std::optional<platform::imaging::PixelRect>>;
    platform::IAsyncAction RenderInOrder(std::vector<size_t> order, size_t together = 1,
                                         Parts firstParts = {});

    // Renders a preview of the pages nearest `currentPage`, one after another, at `scale`
    // (a layout scale, rendered at the window's device pixels),
    // until the reach of the pass, the bitmap budget, or a reason to give way ends it.
    platform::IAsyncAction Preview(size_t currentPage, double scale);

    // Ends the preview pass now, aborting its render in flight.
    void EndPreviewPass();

private:
    bool PreviewMustYield() const;

    std::vector<PDFPageInfo>& pages_;
    platform::AsyncReaderWriterLock const& stateLock_;
    platform::ui::UIElement const& owner_;
    AfterRender afterRender_;
    std::optional<platform::CancellationSource> previewPass_;
};

} // namespace Vellum
