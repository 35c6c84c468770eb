#include "engine.h"

#include "engine_lock.h"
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

class Engine {
public:
    Engine() {
        locks_.user = engineLocks_;
        locks_.lock = [](void* user, int lock) { static_cast<EngineLock*>(user)[lock].lock(); };
        locks_.unlock = [](void* user, int lock) { static_cast<EngineLock*>(user)[lock].unlock(); };
        base_ = fz_new_context(nullptr, &locks_, FZ_STORE_DEFAULT);
        if (base_ != nullptr) {
            SendMessagesToLog(base_);
        }
    }

    fz_context* Clone() {
        if (base_ == nullptr) {
            return nullptr;
        }
        fz_context* ctx = fz_clone_context(base_);
        if (ctx != nullptr) {
            SendMessagesToLog(ctx);
        }
        return ctx;
    }

private:
    EngineLock engineLocks_[FZ_LOCK_MAX];
    fz_locks_context locks_{};
    fz_context* base_ = nullptr;
};

// Never destroyed: worker threads drop their clones while the process exits, after
// static objects may already be gone, and every clone needs the base's locks.
Engine& TheEngine() {
    static Engine* engine = new Engine();
    return *engine;
}

struct ThreadClone {
    fz_context* ctx = TheEngine().Clone();
    ~ThreadClone() { fz_drop_context(ctx); }
};

} // namespace

fz_context* ThreadContext() {
    thread_local ThreadClone clone;
    if (clone.ctx == nullptr) {
        throw hresult_error(hr::out_of_memory, u"The PDF engine could not start.");
    }
    return clone.ctx;
}

} // namespace platform::pdf::detail
