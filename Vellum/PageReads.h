#pragma once
// What the viewer reads of a page besides its pixels: its text and its links, on the
// worker pool. A page the engine cannot read gives none, with the reason in the log, so
// that a search, a selection or a tap goes on without it; a read no longer wanted still
// ends with E_ABORT.

#include "platform/async.h"
#include "platform/cancellation.h"
#include "platform/pdf/pdf_link.h"
#include "platform/pdf/pdf_page_text.h"

#include <memory>
#include <vector>

namespace platform::pdf {
class PdfPage;
}

namespace Vellum {

platform::IAsyncOperation<platform::pdf::PdfPageText>
ReadPageText(std::shared_ptr<platform::pdf::PdfPage> page, platform::CancellationToken cancel = {});

platform::IAsyncOperation<std::vector<platform::pdf::PdfLink>>
ReadPageLinks(std::shared_ptr<platform::pdf::PdfPage> page);

} // namespace Vellum
