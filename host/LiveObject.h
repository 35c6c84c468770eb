#pragma once
// The program's count of live objects: its DllCanUnloadNow answers "not now" while
// anything it made exists.

#include "platform/live_object.h"

#include <memory>
#include <utility>

namespace Quillet {

// The tag of this program's count.
struct Program;

using LiveObject = platform::LiveObject<Program>;

// std::make_shared for the program's own objects.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return platform::MakeLiveShared<Program, T>(std::forward<Args>(args)...);
}

} // namespace Quillet
