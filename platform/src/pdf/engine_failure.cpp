/*
 * Turns the error caught in an engine context into an hresult_error. Running out of memory and
 * being aborted have codes of their own whatever the step; other errors become hr::fail, with a
 * text chosen by the step.
 */
#include "engine_failure.h"

namespace platform::pdf::detail {

hresult_error UnreadableDocument(hstring const& reason) {
    return hresult_error(hr::fail, u"The file is not a readable PDF document: " + reason);
}

hresult_error EngineFailure(fz_context* ctx, EngineStep step) {
    const hstring reason = to_hstring(fz_caught_message(ctx));
    switch (fz_caught(ctx)) {
    case FZ_ERROR_MEMORY:
        return hresult_error(hr::out_of_memory);
    case FZ_ERROR_ABORT:
        return hresult_error(hr::abort);
    default:
        break;
    }
    switch (step) {
    case EngineStep::Open:
        return UnreadableDocument(reason);
    case EngineStep::ReadPage:
        return hresult_error(hr::fail, u"The PDF page cannot be read: " + reason);
    case EngineStep::Render:
        return hresult_error(hr::fail, u"The PDF page cannot be rendered: " + reason);
    }
    // Reached only with a value outside the enumerators.
    return hresult_error(hr::fail, reason);
}

} // namespace platform::pdf::detail
