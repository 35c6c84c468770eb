#pragma once
// Float-to-integer conversions that truncate toward zero like a cast, but saturate
// instead of being undefined: NaN gives 0, values past the range give its bound.
// Script values (scale, spacing) reach these, so no input can make them misbehave.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vellum {

inline uint32_t TruncateToUInt32(double value) {
    if (!(value > 0)) {
        return 0;
    }
    if (value >= 4294967295.0) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace Vellum
