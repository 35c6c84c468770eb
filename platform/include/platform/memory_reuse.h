#pragma once
// How a document program's process keeps the memory it frees. Called first thing in a
// program's main, before any thread starts: it changes the allocator for the whole
// process, so a library has no business calling it.

namespace platform {

// Every thread allocates from one arena, blocks of up to 32 MiB (page bitmaps, a
// document's cross-reference table) come from it rather than from fresh mappings, and
// it shrinks only once 64 MiB are free. With glibc's defaults, memory freed into a
// worker's arena or unmapped goes back to the system, and the next document parsed or
// page drawn faults it in afresh a page at a time, which on a virtual machine costs
// more than the drawing: opening a 2,000-page document took a third longer, rendering
// a page twice as long. Each worker's arena of its own also keeps memory the others
// cannot reuse: loading and previewing the 2,000-page benchmark document five times
// (document_load_bench, BM_LongDocumentLoadAndPreview) peaks at 73 MB resident with
// these settings and at 79 to 80 MB without.
void KeepFreedMemoryForReuse();

} // namespace platform
