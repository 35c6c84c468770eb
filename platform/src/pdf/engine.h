#pragma once
// MuPDF for many threads: one base context with the engine's locking callbacks
// installed, and a clone of it for each thread that calls the engine. A clone shares
// the allocator, the resource store and the glyph cache; each has its own exception
// stack, which is why no two threads may share one.

#include <mupdf/fitz.h>

namespace platform::pdf::detail {

// The calling thread's context, cloned on first use and dropped when the thread ends.
// Fails with E_OUTOFMEMORY when the engine cannot make one.
fz_context* ThreadContext();

} // namespace platform::pdf::detail
