/*
 * Turns a failed read of a page's text or links into an empty result and a log entry, so callers
 * handle an unreadable page like one with no content. An abort is the exception and reaches the
 * caller.
 */
#include "PageReads.h"

#include "platform/log.h"
#include "platform/pdf/pdf_page.h"

#include <string>

namespace Vellum {

using namespace platform;

namespace {

void LogUnreadable(char const* what, uint32_t pageIndex, hresult_error const& error) {
    // The log counts pages from one: index 0 is written as page 1.
    log::Info(std::string("vellum: the ") + what + " of page " + std::to_string(pageIndex + 1) +
              " cannot be read: " + to_string(error.message()));
}

} // namespace

IAsyncOperation<pdf::PdfPageText> ReadPageText(std::shared_ptr<pdf::PdfPage> page,
                                               CancellationToken cancel) {
    pdf::PdfPageText text;
    try {
        auto reading = page->GetTextAsync(std::move(cancel));
        text = co_await reading;
    } catch (hresult_error const& error) {
        // Rethrown so that a cancelled read isn't mistaken for a page without text.
        if (error.code() == hr::abort) {
            throw;
        }
        LogUnreadable("text", page->Index(), error);
    }
    co_return text;
}

IAsyncOperation<std::vector<pdf::PdfLink>> ReadPageLinks(std::shared_ptr<pdf::PdfPage> page) {
    std::vector<pdf::PdfLink> links;
    try {
        auto reading = page->GetLinksAsync();
        links = co_await reading;
    } catch (hresult_error const& error) {
        if (error.code() == hr::abort) {
            throw;
        }
        LogUnreadable("links", page->Index(), error);
    }
    co_return links;
}

} // namespace Vellum
