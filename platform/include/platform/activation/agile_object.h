#pragma once
// Marks an object that may be used from any thread. Only such a factory may be kept
// in a process-wide cache; any other is used where it was obtained and released.

#include "platform/object.h"

namespace platform::activation {

struct IAgileObject : virtual IInspectable {};

} // namespace platform::activation
