#include "platform/activation/apartment.h"

#include "platform/hresult.h"

namespace platform::activation {

namespace {
thread_local int initializations = 0;
} // namespace

void InitializeApartment() {
    ++initializations;
}

void UninitializeApartment() {
    if (initializations == 0) {
        throw hresult_error(hr::not_initialized);
    }
    --initializations;
}

bool IsApartmentInitialized() {
    return initializations != 0;
}

} // namespace platform::activation
