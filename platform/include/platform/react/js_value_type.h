#pragma once
// The kinds of a dynamic script value. The script runtime relies on these numbers,
// so they never change.

namespace platform::react {

enum class JSValueType {
    Null = 0,
    Object = 1,
    Array = 2,
    String = 3,
    Boolean = 4,
    Int64 = 5,
    Double = 6
};

} // namespace platform::react
