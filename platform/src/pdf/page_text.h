#pragma once
// The text of a loaded page, extracted by the engine.

#include "platform/pdf/pdf_page_text.h"

#include <mupdf/fitz.h>

namespace platform::pdf::detail {

// Blocking. The engine stops reading the content once `cookie->abort` is set, leaving
// the text partly read; fails as reading the page does when the engine cannot run its
// content.
PdfPageText ExtractText(fz_context* ctx, fz_page* page, fz_cookie* cookie);

} // namespace platform::pdf::detail
