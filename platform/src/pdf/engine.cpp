#include "engine.h"

#include "platform/hresult.h"
#include "platform/log.h"

#include <string>

namespace platform::pdf::detail {

namespace {

// The engine's messages go to the log rather than straight to standard error. Its
// warnings (a damaged file repaired, a font substituted) are told nowhere else. Its
// errors reach callers as failures with the same text, or are followed by a warning
// when the engine recovers from them, so they are written only where the log asks for
// more. The engine calls these where no exception may leave.
void LogEngineError(void*, const char* message) noexcept {
    try {
        log::Info(std::string("mupdf: error: ") + message);
    } catch (...) {
    }
}

void LogEngineWarning(void*, const char* message) noexcept {
    try {
        log::Warn(std::string("mupdf: ") + message);
    } catch (...) {
    }
}

void SendMessagesToLog(fz_context* ctx) {
    fz_set_error_callback(ctx, LogEngineError, nullptr);
    fz_set_warning_callback(ctx, LogEngineWarning, nullptr);
}

} // namespace

EngineContext NewEngineContext(size_t storeBytes) {
    EngineContext ctx(fz_new_context(nullptr, nullptr, storeBytes));
    if (!ctx) {
        throw hresult_error(hr::out_of_memory, u"The PDF engine could not start.");
    }
    SendMessagesToLog(ctx.get());
    return ctx;
}

} // namespace platform::pdf::detail
