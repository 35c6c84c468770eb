#pragma once
// The link areas of a loaded page.

#include "page_table.h"
#include "platform/pdf/pdf_link.h"

#include <mupdf/pdf.h>
#include <vector>

namespace platform::pdf::detail {

// Blocking. Raises nothing; fails as reading the page does (EngineFailure) when the
// engine cannot read its annotations.
std::vector<PdfLink> ReadLinks(fz_context* ctx, pdf_document* doc, fz_page* page,
                               PageTable const& table);

} // namespace platform::pdf::detail
