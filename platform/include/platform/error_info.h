#pragma once
// The thread's error information: what a failing call reports beyond its result code,
// kept for the caller to read after the failure (the restricted error information of
// the runtime). A library that fails a call records it; the platform keeps it, so it
// outlives the library that recorded it.

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <optional>

namespace platform {

struct ErrorInfo {
    hresult code = hr::ok;
    hstring message;

    friend bool operator==(ErrorInfo const&, ErrorInfo const&) = default;
};

// Makes `code` and `message` the thread's error information, replacing any earlier.
void OriginateError(hresult code, hstring message);

// Takes the thread's error information, leaving none behind.
std::optional<ErrorInfo> GetErrorInfo();

// Makes `info` the thread's error information again (nothing clears it), as a caller
// does that tried another way after a failure and reports the first one.
void SetErrorInfo(std::optional<ErrorInfo> info);

} // namespace platform
