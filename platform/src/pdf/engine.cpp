#include "engine.h"

#include "engine_lock.h"
#include "platform/hresult.h"

namespace platform::pdf::detail {

namespace {

// Engine failures reach callers as result codes with the engine's text; printing
// them as well would only repeat them on stderr.
void Quiet(void*, const char*) {}

void Silence(fz_context* ctx) {
    fz_set_error_callback(ctx, Quiet, nullptr);
    fz_set_warning_callback(ctx, Quiet, nullptr);
}

class Engine {
public:
    Engine() {
        locks_.user = engineLocks_;
        locks_.lock = [](void* user, int lock) { static_cast<EngineLock*>(user)[lock].lock(); };
        locks_.unlock = [](void* user, int lock) { static_cast<EngineLock*>(user)[lock].unlock(); };
        base_ = fz_new_context(nullptr, &locks_, FZ_STORE_DEFAULT);
        if (base_ != nullptr) {
            Silence(base_);
        }
    }

    fz_context* Clone() {
        if (base_ == nullptr) {
            return nullptr;
        }
        fz_context* ctx = fz_clone_context(base_);
        if (ctx != nullptr) {
            Silence(ctx);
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
