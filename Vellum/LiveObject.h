#pragma once
// The library-wide count of live objects: the library may be unloaded only when it is
// zero.

#include "platform/live_object.h"

namespace Vellum {

// The tag of this library's count.
struct Library;

using LiveObject = platform::LiveObject<Library>;

} // namespace Vellum
