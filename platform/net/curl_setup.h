#pragma once
// What every libcurl handle of the platform is set up with.

#include <curl/curl.h>

namespace platform::net::detail {

// curl_global_init, once for the process.
void EnsureCurlInitialised();

// No signals, http and https only (redirects too), the reason for a failure in
// `errorBuffer` (CURL_ERROR_SIZE bytes), and the platform's user agent.
void SetCommonOptions(CURL* easy, char* errorBuffer);

} // namespace platform::net::detail
