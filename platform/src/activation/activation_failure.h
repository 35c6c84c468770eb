#pragma once
// Activation reports a failure twice: as the thread's error information, which the
// caller may read or hand on, and as the error it raises.

#include "platform/error_info.h"
#include "platform/hresult.h"

#include <utility>

namespace platform::activation::detail {

[[noreturn]] inline void Fail(hresult code, hstring message) {
    hresult_error error(code, std::move(message));
    OriginateError(code, error.message());
    throw error;
}

} // namespace platform::activation::detail
