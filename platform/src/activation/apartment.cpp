/*
 * Counts initializations per thread and usages across the process; a thread counts as initialized
 * if either count is above zero.
 */
#include "platform/activation/apartment.h"

#include "platform/hresult.h"

#include <atomic>

namespace platform::activation {

namespace {
thread_local int initializations = 0;
std::atomic<uint32_t> mtaUsage{0};
} // namespace

void InitializeApartment() {
    ++initializations;
    ++mtaUsage;
}

void UninitializeApartment() {
    // Checked against this thread's own count, so a thread cannot undo an initialization made on
    // another one.
    if (initializations == 0) {
        throw hresult_error(hr::not_initialized);
    }
    --initializations;
    --mtaUsage;
}

void IncrementMtaUsage() {
    ++mtaUsage;
}

void DecrementMtaUsage() {
    // A failed exchange reloads `usage`, so zero is checked again before each try and this
    // decrement cannot wrap.
    uint32_t usage = mtaUsage.load();
    do {
        if (usage == 0) {
            throw hresult_error(hr::not_initialized);
        }
    } while (!mtaUsage.compare_exchange_weak(usage, usage - 1));
}

uint32_t MtaUsage() {
    return mtaUsage.load();
}

bool IsApartmentInitialized() {
    return initializations != 0 || mtaUsage.load() != 0;
}

} // namespace platform::activation
