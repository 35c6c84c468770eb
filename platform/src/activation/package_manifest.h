#pragma once
// The classes the package manifest lists (its format is described with
// GetActivationFactory).

#include "platform/hstring.h"

#include <optional>

namespace platform::activation::detail {

// The library file listed for the class; nothing when the package has no manifest or
// the manifest does not list the class. Fails with ERROR_INVALID_DATA at a line that
// is not a class and a library.
std::optional<hstring> ManifestLibraryOf(hstring const& activatableClassId);

} // namespace platform::activation::detail
