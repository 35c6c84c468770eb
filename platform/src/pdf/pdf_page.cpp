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

// The flag the engine polls as it works, set when the work is no longer wanted or the
// application is ending. The thread that cancels sets it while the engine reads it:
// our own reads and writes of it are atomic.
class WatchedCookie {
public:
    WatchedCookie(CancellationToken const& cancel, CancellationToken const& shutdown)
        : wanted_(cancel.Subscribe([this] { Stop(); })),
          running_(shutdown.Subscribe([this] { Stop(); })) {}
    WatchedCookie(WatchedCookie const&) = delete;
    WatchedCookie& operator=(WatchedCookie const&) = delete;

    fz_cookie* Get() { return &cookie_; }
    void ThrowIfAborted(char16_t const* message) {
        if (std::atomic_ref<int>(cookie_.abort).load(std::memory_order_relaxed) != 0) {
            throw hresult_error(hr::abort, message);
        }
    }

private:
    void Stop() { std::atomic_ref<int>(cookie_.abort).store(1, std::memory_order_relaxed); }

    // Declared first: the registrations may call Stop as soon as they are made.
    fz_cookie cookie_{};
    CancellationToken::Registration wanted_;
    CancellationToken::Registration running_;
};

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
    const auto size =
        imaging::FitWithinBitmapLimits({options.DestinationWidth, options.DestinationHeight});
    const imaging::PixelRect whole{0, 0, static_cast<int32_t>(size.Width),
                                   static_cast<int32_t>(size.Height)};
    const auto part = options.Part.IsEmpty() ? whole : imaging::Intersect(options.Part, whole);
    if (part.IsEmpty() ||
        (!options.Part.IsEmpty() &&
         size != imaging::PixelSize{options.DestinationWidth, options.DestinationHeight})) {
        throw hresult_error(hr::invalid_parameter,
                            u"The part to render lies outside the page's destination, or the "
                            u"destination is past the bitmap limits.");
    }
    renderCount.fetch_add(1, std::memory_order_relaxed);
    // Made before the co_await: GCC 12 destroys a lambda that becomes a std::function
    // inside a co_await expression twice.
    auto render = RunOnWorker<std::vector<uint8_t>>(
        [document = document_, index = index_, size, part, turns = options.QuarterTurns % 4,
         cancel = std::move(cancel), shutdown = Dispatcher::RequireCurrent().ShutdownToken()] {
            WatchedCookie cookie(cancel, shutdown);
            cookie.ThrowIfAborted(u"The render was no longer wanted.");
            // Drawn straight into an uncompressed encoding: the page shows as soon as it
            // is drawn, and its bitmap compresses it afterwards, out of the way of the page.
            auto encoded = imaging::NewUncompressedPage(
                {static_cast<uint32_t>(part.Width), static_cast<uint32_t>(part.Height)});
            document->Render(index, size, part, turns, imaging::UncompressedPixels(encoded).data(),
                             cookie.Get());
            cookie.ThrowIfAborted(u"The render was no longer wanted.");
            return encoded;
        });
    auto encoded = co_await render;
    stream->Write(std::move(encoded));
}

IAsyncOperation<std::vector<PdfLink>> PdfPage::GetLinksAsync() {
    auto read = RunOnWorker<std::vector<PdfLink>>(
        [document = document_, index = index_] { return document->Links(index); });
    co_return co_await read;
}

IAsyncOperation<PdfPageText> PdfPage::GetTextAsync(CancellationToken cancel) {
    auto read =
        RunOnWorker<PdfPageText>([document = document_, index = index_, cancel = std::move(cancel),
                                  shutdown = Dispatcher::RequireCurrent().ShutdownToken()] {
            WatchedCookie cookie(cancel, shutdown);
            cookie.ThrowIfAborted(u"The text was no longer wanted.");
            auto text = document->Text(index, cookie.Get());
            cookie.ThrowIfAborted(u"The text was no longer wanted.");
            return text;
        });
    co_return co_await read;
}

} // namespace platform::pdf
