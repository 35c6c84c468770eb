#pragma once
// The factories of platform classes the library creates. Each class has one entry; a
// factory that may be used from any thread stays in its entry for reuse and the entry
// joins a lock-free list, which DllCanUnloadNow empties; any other factory is used
// once and released.

#include "platform/activation/activation_factory.h"
#include "platform/hstring.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Vellum {

class FactoryCacheEntry {
public:
    explicit constexpr FactoryCacheEntry(std::u16string_view className) : className(className) {}
    FactoryCacheEntry(FactoryCacheEntry const&) = delete;
    FactoryCacheEntry& operator=(FactoryCacheEntry const&) = delete;

    // The class's factory, from the entry or from the platform's activation.
    std::shared_ptr<platform::activation::IActivationFactory> Get();

private:
    friend class FactoryCache;
    using Factory = std::shared_ptr<platform::activation::IActivationFactory>;

    // Waits until no reader is inside, then releases the cached factory.
    void Clear() noexcept;

    std::u16string_view className;
    std::atomic<Factory*> factory{nullptr};
    // Readers count themselves in while they copy the cached factory, so that Clear
    // never releases it under them.
    std::atomic<uint32_t> readers{0};
    FactoryCacheEntry* next = nullptr;
};

class FactoryCache {
public:
    // Takes the whole list at once and releases every cached factory.
    static void Clear() noexcept;

private:
    friend class FactoryCacheEntry;
    static void Add(FactoryCacheEntry& entry) noexcept;

    static inline std::atomic<FactoryCacheEntry*> head{nullptr};
};

} // namespace Vellum
