#pragma once
// The one translation from an engine failure to a result code and text.

#include "platform/hresult.h"

#include <mupdf/fitz.h>

namespace platform::pdf::detail {

enum class EngineStep { Open, ReadPage, Render };

// The failure the engine has just raised, as a caller of `step` sees it: E_OUTOFMEMORY
// when the engine ran out of memory, E_ABORT when it was told to stop, E_FAIL for
// anything else (for Open: the file is no readable PDF); the text names the step and
// carries the engine's own reason. Call it inside fz_catch only.
hresult_error EngineFailure(fz_context* ctx, EngineStep step);

// A file that is no readable PDF, for a reason found outside the engine.
hresult_error UnreadableDocument(hstring const& reason);

} // namespace platform::pdf::detail
