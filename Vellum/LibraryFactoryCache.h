#pragma once
// The library's own cache of the platform factories it obtains, emptied by its
// DllCanUnloadNow.

#include "platform/activation/factory_cache.h"

namespace Vellum {

inline constinit platform::activation::FactoryCache libraryFactoryCache;

} // namespace Vellum
