#pragma once
// One page of an opened PDF document. It keeps its document alive.

#include "platform/async.h"
#include "platform/cancellation.h"
#include "platform/object.h"
#include "platform/pdf/pdf_link.h"
#include "platform/pdf/pdf_page_render_options.h"
#include "platform/pdf/pdf_page_text.h"
#include "platform/storage/in_memory_random_access_stream.h"
#include "platform/ui/geometry.h"

#include <cstdint>
#include <memory>

namespace platform::pdf {

namespace detail {
class DocumentCore;
}

class PdfPage : public Object {
public:
    // Zero-based.
    uint32_t Index() const { return index_; }

    // The visible page (its CropBox within its MediaBox, turned by /Rotate) in
    // device-independent pixels, one to a point.
    ui::Size Size() const { return size_; }

    // Rasterises the whole page on the worker pool to exactly DestinationWidth ×
    // DestinationHeight pixels (each axis scaled on its own), anti-aliased on a white
    // background, and writes it as an uncompressed encoded bitmap
    // (imaging/encoded_bitmap.h, decoding to BGRX) at the stream's position; into an
    // empty stream it is handed over, not copied. The page's content is parsed on its
    // first render; a page rendered again soon after keeps its parsed content, so later
    // renders at other scales do not parse it again.
    //
    // A destination past the bitmap limits (imaging/bitmap_limits.h: 16384 pixels a
    // side, 64 Mi pixels in all) is rendered at the largest size within them that keeps
    // its aspect ratio, so a huge page at a high zoom comes out coarser rather than
    // exhausting memory. A destination with a side of 0 fails with E_INVALIDARG.
    //
    // With a Part, only those pixels of the destination are rendered, each as the whole
    // render has it: a finer look at what is on screen, far sooner than the whole page at
    // a high zoom. The part is cut to the destination; one that lies wholly outside it,
    // or a destination past the bitmap limits, fails with E_INVALIDARG.
    //
    // A render whose result is no longer wanted ends early with E_ABORT: when `cancel`
    // is cancelled, or the dispatcher's shutdown begins, before it starts (it is not
    // drawn at all) or while the engine draws it (the engine stops).
    IAsyncAction RenderToStreamAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream,
                                     PdfPageRenderOptions options, CancellationToken cancel = {});

    // The page's link areas, read on the worker pool. Fails as a render does when the
    // engine cannot read the page.
    IAsyncOperation<std::vector<PdfLink>> GetLinksAsync();

    // The page's text (pdf_page_text.h), extracted on the worker pool each time it is
    // asked for: nothing of it is kept. Ends early with E_ABORT as a render does, when
    // `cancel` is cancelled or shutdown begins.
    IAsyncOperation<PdfPageText> GetTextAsync(CancellationToken cancel = {});

    // How many renders the pages of every document in this process have begun, those
    // that fail in the engine included (not those refused for a side of 0): a cheap
    // measure of how much a viewer rasterises, read before and after what it does.
    static uint64_t RenderCount();

private:
    friend class PdfDocument;
    PdfPage(std::shared_ptr<detail::DocumentCore> document, uint32_t index, ui::Size size)
        : document_(std::move(document)), index_(index), size_(size) {}

    std::shared_ptr<detail::DocumentCore> document_;
    uint32_t index_;
    ui::Size size_;
};

} // namespace platform::pdf
