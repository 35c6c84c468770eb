#pragma once
// Shared objects of the library are made with an allocator that counts as a live
// object. The control block of a shared object outlives the object for as long as weak
// references to it remain, and its code is in this library too; the allocator, kept
// inside the control block, keeps the library loaded until the block is freed.

#include "LiveObject.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace Vellum {

template <class T>
class LiveAllocator : LiveObject {
public:
    using value_type = T;

    LiveAllocator() noexcept = default;
    template <class U>
    LiveAllocator(LiveAllocator<U> const&) noexcept {}

    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* pointer, std::size_t n) noexcept {
        std::allocator<T>().deallocate(pointer, n);
    }

    template <class U>
    bool operator==(LiveAllocator<U> const&) const noexcept {
        return true;
    }
};

// std::make_shared for the library's own objects.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return std::allocate_shared<T>(LiveAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace Vellum
