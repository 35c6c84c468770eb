#include "FirstLook.h"
#include "LiveAllocator.h"
#include "PageTracking.h"
#include "StripGeometry.h"
#include "VellumControl.h"
#include "platform/foundation/uri.h"
#include "platform/pdf/pdf_document.h"
#include "platform/storage/storage_file.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Vellum {

using namespace platform;

namespace {

constexpr const char* wrongPasswordText = "Password required or incorrect password.";
constexpr const char* notAPdfText = "Document is not a valid PDF.";
constexpr const char* couldNotLoadText = "Could not load PDF.";
constexpr double previewScaleLimit = 0.5;

std::string ErrorText(hresult_error const& error) {
    switch (error.code()) {
    case hr::wrong_password:
        return wrongPasswordText;
    case hr::fail:
        return notAPdfText;
    default:
        return to_string(error.message());
    }
}

// Frees what only the document and its pages still hold, when it is being replaced, on a
// worker.
void ReleaseInBackground(std::shared_ptr<pdf::PdfDocument> document,
                         std::vector<std::shared_ptr<pdf::PdfPage>> pages) {
    Dispatcher::RequireCurrent().RunInBackground(
        [document = std::move(document), pages = std::move(pages)]() mutable {
            pages.clear();
            document.reset();
        },
        [] {});
}

} // namespace

IAsyncAction VellumControl::LoadDocument(Lock::Hold exclusiveHold, int32_t fitPolicy,
                                         bool singlePage) {
    auto self = get_strong<VellumControl>();
    // A search of the document shown until now ends with it, and so does its selection.
    search_.Clear();
    ClearSelection();
    selectionTexts_.Clear();
    links_.Clear();
    std::string pathCopy = path;

    // A path that is no URI at all (empty, relative, garbage) is not one of the
    // platform's file failures, but the script still needs to hear why nothing opened.
    std::optional<foundation::Uri> uri;
    try {
        uri.emplace(to_hstring(pathCopy));
    } catch (hresult_error const&) {
        SendErrorEvent(pathCopy.empty() ? "No document path was given."
                                        : "'" + pathCopy + "' is not a valid document path.");
        co_return;
    }
    const bool isFile = uri->SchemeName() == u"file";
    if (isFile) {
        std::replace(pathCopy.begin(), pathCopy.end(), '/', '\\');
    }

    std::shared_ptr<pdf::PdfDocument> document;
    std::shared_ptr<FirstLook> look;
    try {
        auto opening = isFile ? storage::StorageFile::GetFileFromPathAsync(to_hstring(pathCopy))
                              : storage::StorageFile::GetFileFromApplicationUriAsync(*uri);
        auto file = co_await opening;
        // The walk of the page tree and the look at the first page run side by side: on
        // a long document the first page shows long before the walk ends.
        walk_.emplace();
        auto parsing = pdf::PdfDocument::LoadFromFileWithPasswordAsync(file, to_hstring(password),
                                                                       walk_->Token());
        if (!enableRTL && currentPage <= 0) {
            auto looking = ShowFirstLook(file, fitPolicy, singlePage);
            look = co_await looking;
        }
        document = co_await parsing;
        walk_.reset();
    } catch (hresult_error const& error) {
        walk_.reset();
        if (look) {
            TakeBackFirstLook(*look);
        }
        if (error.code() != hr::abort) {
            SendErrorEvent(ErrorText(error));
        }
        co_return;
    }
    if (!document) {
        SendErrorEvent(couldNotLoadText);
        co_return;
    }

    // A failure once the document is open (a page that cannot be read or rendered)
    // ends only this load, which releases its hold on the lock as it unwinds; the
    // script hears of it like of any other failed load.
    std::optional<std::string> failure;
    try {
        auto showing = ShowDocument(std::move(exclusiveHold), document, fitPolicy, singlePage,
                                    std::move(look));
        co_await showing;
    } catch (hresult_error const& error) {
        if (error.code() != hr::abort) {
            failure = to_string(error.message());
        }
    } catch (...) {
        failure = couldNotLoadText;
    }
    if (failure) {
        SendErrorEvent(*failure);
    }
}

IAsyncAction VellumControl::ShowDocument(Lock::Hold exclusiveHold,
                                         std::shared_ptr<pdf::PdfDocument> document,
                                         int32_t fitPolicy, bool singlePage,
                                         std::shared_ptr<FirstLook> look) {
    // Where the reader is in the look's strip, to be kept in the real one.
    std::optional<std::pair<size_t, double>> reading;
    if (look) {
        reading = look->PlaceAt(horizontal ? PagesScroller->HorizontalOffset()
                                           : PagesScroller->VerticalOffset());
    }
    PagesList->Items().Clear();
    // The document shown until now is freed once this one's first page shows, away from
    // the UI thread: freeing a long document takes milliseconds the new load need not
    // wait for.
    std::vector<std::shared_ptr<pdf::PdfPage>> replaced;
    replaced.reserve(pages.size());
    for (auto& page : pages) {
        replaced.push_back(std::move(page.pdfPage));
    }
    pages.clear();
    pagesWithBitmaps_.clear();
    auto replacedDocument = std::exchange(document_, document);
    SetOrientation(horizontal);
    ApplyFitPolicy(fitPolicy, *document);

    uint32_t n = document->PageCount();
    if (singlePage && n > 1) {
        n = 1;
    }
    pages.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto page = document->GetPage(i);
        if (i == 0 && look) {
            // The look's record keeps its bitmap and the scale it was rendered at, so the
            // page is rendered again only when the load gives it another scale.
            pages.push_back(std::move(look->first));
            pages.back().pdfPage = std::move(page);
            continue;
        }
        auto image = look && i < look->slots.size() ? std::move(look->slots[i]) : NewPageImage(i);
        pages.emplace_back(std::move(image), std::move(page), scale, 0.0, rotation_);
    }

    if (enablePaging) {
        if (currentPage >= 0 && static_cast<uint32_t>(currentPage) < n) {
            PagesList->Items().Append(pages[currentPage].image);
        }
    } else {
        // In one step: appending a million images one by one asks for a layout pass
        // a million times.
        std::vector<std::shared_ptr<ui::UIElement>> shown;
        shown.reserve(pages.size());
        for (auto const& page : pages) {
            shown.push_back(page.image);
        }
        if (enableRTL) {
            std::reverse(shown.begin(), shown.end());
        }
        PagesList->Items().ReplaceAll(std::move(shown));
    }
    LayoutPages();

    // The load keeps its exclusive hold until it has shown the current page and
    // reported completion: updates, commands and gestures that arrived meanwhile then
    // run after the load's own page change, in the order they came, so the script's
    // last word wins.
    if (currentPage < 0) {
        currentPage = 0;
    }
    // The view stays where the reader scrolled the look's strip to, at the same point of
    // the same page, now laid out with its real size.
    std::optional<double> keptOffset;
    if (reading && !enablePaging && reading->first < pages.size()) {
        auto const& page = pages[reading->first];
        const double slot =
            (horizontal ? page.scaledWidth : page.scaledHeight) + 2.0 * PageMargin(spacing, scale);
        keptOffset = (horizontal ? page.left : page.top) + reading->second * slot;
        const double viewport =
            horizontal ? PagesScroller->ViewportWidth() : PagesScroller->ViewportHeight();
        if (viewport > 0) {
            currentPage =
                static_cast<int32_t>(FindCurrentPage(pages, *keptOffset, viewport, horizontal));
        }
    }
    // The look's page needs no render to wait for, so the window has not laid out the
    // new strip yet. A turn of the UI thread lets it, as a render's wait would, for the
    // script may scroll the strip as soon as it hears of the load; the layout itself
    // stays the window's, which holds it while a batch of the script's is half applied.
    if (look) {
        auto laidOut = NextTurn();
        co_await laidOut;
    }
    if (static_cast<size_t>(currentPage) < pages.size()) {
        auto rendering = RenderQueue::Render(pages[currentPage], pages[currentPage].BitmapScale());
        co_await rendering;
        if (keptOffset) {
            ScrollTo(horizontal ? *keptOffset : PagesScroller->HorizontalOffset(),
                     horizontal ? PagesScroller->VerticalOffset() : *keptOffset);
            SendPageChangedEvent(currentPage + 1, static_cast<int32_t>(pages.size()));
        } else {
            GoToPage(currentPage);
        }
        KeepBitmapsWithinBudget(static_cast<size_t>(currentPage));
    }

    if (pages.empty()) {
        SendLoadCompleteEvent(0, 0, 0);
    } else {
        // Sizes past the event's 32-bit range saturate rather than wrap.
        SendLoadCompleteEvent(static_cast<int32_t>(pages.size()),
                              TruncateToInt32(pages[0].pageWidth),
                              TruncateToInt32(pages[0].pageHeight));
    }
    if (!replaced.empty() || replacedDocument) {
        ReleaseInBackground(std::move(replacedDocument), std::move(replaced));
    }

    exclusiveHold.Downgrade();
    const double preview = scale > previewScaleLimit ? previewScaleLimit : scale;
    auto previewing = renders_.Preview(static_cast<size_t>(currentPage), preview);
    co_await previewing;
}

std::shared_ptr<ui::Image> VellumControl::NewPageImage(uint32_t index) const {
    auto image = MakeShared<ui::Image>();
    image->InvertLightness(invertColors_);
    image->HorizontalAlignment(ui::HorizontalAlignment::Center);
    image->AutomationName(u"PDF Page " + to_hstring(std::to_string(index + 1)));
    return image;
}

void VellumControl::ApplyFitPolicy(int32_t fitPolicy, pdf::PdfDocument& document) {
    fitPolicy_ = fitPolicy;
    zoomedSinceLoad_ = false;
    if (document.PageCount() == 0) {
        if (fitPolicy != -1) {
            scale = 1.0;
        }
        return;
    }
    const auto size = rotation_.Shown(document.GetPage(0)->Size());
    const auto fitted = FitScale(fitPolicy, size.Width, size.Height, PagesScroller->ViewportWidth(),
                                 PagesScroller->ViewportHeight(), spacing);
    if (fitted) {
        scale = *fitted;
    }
}

} // namespace Vellum
