#pragma once
// The outline of a document, walked by hand rather than through the engine's loader: a
// hostile file's entries may point back at their own ancestors or siblings, or nest
// deeper than any reader could use, and the engine's loader recurses once a level.
// Here each entry is visited once at most, nesting stops at kOutlineDepth levels and
// the whole at kOutlineEntries entries; an entry the engine cannot read is left out
// with what hangs below it.

#include "page_table.h"
#include "platform/pdf/pdf_outline_item.h"

#include <cstddef>
#include <mupdf/pdf.h>
#include <vector>

namespace platform::pdf::detail {

inline constexpr int kOutlineDepth = 64;
inline constexpr size_t kOutlineEntries = 100'000;

// Blocking; never raises an engine error. An outline that is missing or unreadable is
// empty.
std::vector<PdfOutlineItem> WalkOutline(fz_context* ctx, pdf_document* doc, PageTable const& table);

} // namespace platform::pdf::detail
