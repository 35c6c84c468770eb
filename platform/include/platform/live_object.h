#pragma once
// A deliverable's count of live objects. Everything a library or program makes counts
// itself in its deliverable's count for as long as it exists, since its code lives
// there: a library may be unloaded only when its count is zero. `Library` is a tag
// type of the deliverable's own, so each deliverable has a count of its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

template <class Library>
class LiveObject {
public:
    static uint32_t Count() noexcept { return count.load(); }

protected:
    LiveObject() noexcept { count.fetch_add(1); }
    LiveObject(LiveObject const&) noexcept : LiveObject() {}
    LiveObject& operator=(LiveObject const&) noexcept { return *this; }
    ~LiveObject() { count.fetch_sub(1); }

private:
    static inline std::atomic<uint32_t> count{0};
};

// Shared objects are made with an allocator that counts as a live object. The control
// block of a shared object outlives the object for as long as weak references to it
// remain, and its code is in the deliverable too; the allocator, kept inside the
// control block, keeps the deliverable loaded until the block is freed.
template <class T, class Library>
class LiveAllocator : LiveObject<Library> {
public:
    using value_type = T;

    LiveAllocator() noexcept = default;
    template <class U>
    LiveAllocator(LiveAllocator<U, Library> const&) noexcept {}

    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* pointer, std::size_t n) noexcept {
        std::allocator<T>().deallocate(pointer, n);
    }

    template <class U>
    bool operator==(LiveAllocator<U, Library> const&) const noexcept {
        return true;
    }
};

// std::make_shared for a deliverable's own objects.
template <class Library, class T, class... Args>
std::shared_ptr<T> MakeLiveShared(Args&&... args) {
    return std::allocate_shared<T>(LiveAllocator<T, Library>(), std::forward<Args>(args)...);
}

} // namespace platform
