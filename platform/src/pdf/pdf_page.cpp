#include "platform/pdf/pdf_page.h"

#include "document_core.h"
#include "platform/imaging/bitmap_limits.h"
#include "platform/imaging/encoded_bitmap.h"

#include <atomic>
#include <string>

namespace platform::pdf {

namespace {
// Counted on the calling thread before the work leaves it, so a reader on that thread
// sees every render it has started.
std::atomic<uint64_t> renderCount{0};
} // namespace

uint64_t PdfPage::RenderCount() {
    return renderCount.load(std::memory_order_relaxed);
}

IAsyncAction
PdfPage::RenderToStreamAsync(std::shared_ptr<storage::InMemoryRandomAccessStream> stream,
                             PdfPageRenderOptions options, CancellationToken cancel) {
    if (!stream) {
        throw hresult_error(hr::pointer);
    }
    if (options.DestinationWidth == 0 || options.DestinationHeight == 0) {
        throw hresult_error(hr::invalid_parameter,
                            u"A page cannot be rendered to " +
                                to_hstring(std::to_string(options.DestinationWidth) + " x " +
                                           std::to_string(options.DestinationHeight)) +
                                u" pixels: both sides must be at least 1.");
    }
    renderCount.fetch_add(1, std::memory_order_relaxed);
    const auto size =
        imaging::FitWithinBitmapLimits({options.DestinationWidth, options.DestinationHeight});
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto render = RunOnWorker<std::vector<uint8_t>>(
        [document = document_, index = index_, size, cancel = std::move(cancel),
         shutdown = Dispatcher::RequireCurrent().ShutdownToken()] {
            // The engine polls the cookie's flag as it draws, while the thread that cancels
            // sets it: our own reads and writes of it are atomic.
            fz_cookie cookie{};
            const auto aborted = [&cookie] {
                return std::atomic_ref<int>(cookie.abort).load(std::memory_order_relaxed) != 0;
            };
            const auto stop = [&cookie] {
                std::atomic_ref<int>(cookie.abort).store(1, std::memory_order_relaxed);
            };
            const auto wanted = cancel.Subscribe(stop);
            const auto running = shutdown.Subscribe(stop);
            if (aborted()) {
                throw hresult_error(hr::abort, u"The render was no longer wanted.");
            }
            // Drawn straight into an uncompressed encoding: the page shows as soon as it
            // is drawn, and its bitmap compresses it afterwards, out of the way of the page.
            auto encoded = imaging::NewUncompressedPage(size);
            document->Render(index, size, imaging::UncompressedPixels(encoded).data(), &cookie);
            if (aborted()) {
                throw hresult_error(hr::abort, u"The render was no longer wanted.");
            }
            return encoded;
        });
    auto encoded = co_await render;
    stream->Write(std::move(encoded));
}

} // namespace platform::pdf
