/*
 * Keeps the latest error's code and message per thread; GetErrorInfo takes the value out, so a
 * second call in a row returns nothing.
 */
#include "platform/error_info.h"

#include <utility>

namespace platform {

namespace {
thread_local std::optional<ErrorInfo> threadErrorInfo;
} // namespace

void OriginateError(hresult code, hstring message) {
    threadErrorInfo = ErrorInfo{code, std::move(message)};
}

std::optional<ErrorInfo> GetErrorInfo() {
    return std::exchange(threadErrorInfo, std::nullopt);
}

void SetErrorInfo(std::optional<ErrorInfo> info) {
    threadErrorInfo = std::move(info);
}

} // namespace platform
