#pragma once
// Where a link or an outline entry leads, read through the engine.

#include "page_table.h"
#include "platform/pdf/pdf_destination.h"

#include <mupdf/pdf.h>
#include <optional>

namespace platform::pdf::detail {

// The destination the engine's internal link URI (as fz_load_links and
// pdf_parse_link_dest write them) names, when it is a page of the table; nothing for a
// destination the engine cannot resolve, or a page past the last. Never raises.
std::optional<PdfDestination> ResolveDestination(fz_context* ctx, pdf_document* doc,
                                                 char const* uri, PageTable const& table);

} // namespace platform::pdf::detail
