#pragma once
// Shared objects of the library are made with an allocator that counts as a live
// object, so that their control blocks keep the library loaded too.

#include "LiveObject.h"

#include <memory>
#include <utility>

namespace Vellum {

// std::make_shared for the library's own objects.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return platform::MakeLiveShared<Library, T>(std::forward<Args>(args)...);
}

} // namespace Vellum
