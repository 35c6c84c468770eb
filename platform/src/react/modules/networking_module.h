#pragma once
// "Networking": what React Native's XMLHttpRequest, and fetch over it, ask of the native
// side, in the iOS form (sendRequest with a query, abortRequest, clearCookies). Requests go
// through the platform's HTTP client; what they receive reaches the script as
// RCTDeviceEventEmitter events: the response's head, its text as it arrives (in whole
// characters) or all at once, base64 for binary, progress both ways, and the end.
// A request body may be text, base64, a file:// URI or form data (multipart).

#include "platform/react/react_package_builder.h"

namespace platform::react::detail {

ReactModuleProvider NetworkingModule();

} // namespace platform::react::detail
