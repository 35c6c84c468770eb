#pragma once
// The HTTP client over libcurl's multi interface: one network thread runs every transfer;
// what a transfer receives is gathered under a lock and handed to its UI thread in one
// posted flush at a time, so that a fast download never floods the UI thread's queue.

#include "platform/net/http_client.h"

#include <memory>

namespace platform::net::detail {

std::shared_ptr<HttpClient> MakeCurlHttpClient();

} // namespace platform::net::detail
