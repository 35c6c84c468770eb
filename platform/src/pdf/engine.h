#pragma once
// MuPDF's contexts. The engine lets one thread at a time use a context and whatever was
// opened in it. Contexts made here are independent of each other, each with its own
// resource store and glyph cache, so that threads drawing with different contexts never
// wait for one another: with one glyph cache shared by two threads drawing text, each
// thread spends about half its time waiting for the cache's lock. The engine needs no
// locking functions for contexts that share no objects, as these do not. (Giving them
// one shared lock for the engine's fonts alone still cost a tenth of the gain: the
// three-page benchmark went from 0.61 to 0.66.)

#include <cstddef>
#include <memory>
#include <mupdf/fitz.h>

namespace platform::pdf::detail {

struct DropContext {
    void operator()(fz_context* ctx) const { fz_drop_context(ctx); }
};
using EngineContext = std::unique_ptr<fz_context, DropContext>;

// A new context whose store of decoded resources keeps at most `storeBytes`, with the
// engine's messages going to the log. Fails with E_OUTOFMEMORY when the engine cannot
// make one.
EngineContext NewEngineContext(size_t storeBytes);

} // namespace platform::pdf::detail
