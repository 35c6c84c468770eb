#pragma once
// A file read for the engine in large blocks. The engine's own file stream reads a few
// kilobytes at a time and seeks for every object it loads; the page-tree walk of a
// 2,000-page document then spends most of its time in those calls (20 ms, against 8 ms
// through blocks of 64 KB, whose neighbouring objects share one read).

#include <mupdf/fitz.h>

namespace platform::pdf::detail {

// Opens `path` for reading; raises the engine's error when it cannot be opened.
fz_stream* OpenFileStream(fz_context* ctx, const char* path);

} // namespace platform::pdf::detail
