#pragma once
// The library-wide count of live objects. Everything the library makes counts itself
// here for as long as it exists, since its code lives in this library: the library
// may be unloaded only when the count is zero.

#include <atomic>
#include <cstdint>

namespace Vellum {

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

} // namespace Vellum
