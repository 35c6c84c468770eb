#pragma once
// A deliverable's process-wide cache of the activation factories it obtains by class
// name. Each class has one entry; a factory that may be used from any thread stays in
// its entry for reuse (the first thread to store one wins, by compare-and-exchange)
// and the entry joins the cache's lock-free list, which the deliverable's
// DllCanUnloadNow empties; any other factory is used once and released. Each
// deliverable keeps its own cache, so that emptying one releases none of another's.

#include "platform/activation/activation_factory.h"
#include "platform/hstring.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::activation {

class FactoryCache;

class FactoryCacheEntry {
public:
    using Factory = std::shared_ptr<IActivationFactory>;
    // How the deliverable obtains a factory that is not cached.
    using Obtain = Factory (*)(hstring const& activatableClassId);

    constexpr FactoryCacheEntry(FactoryCache& cache, std::u16string_view className, Obtain obtain)
        : cache_(cache), className_(className), obtain_(obtain) {}
    FactoryCacheEntry(FactoryCacheEntry const&) = delete;
    FactoryCacheEntry& operator=(FactoryCacheEntry const&) = delete;

    std::u16string_view ClassName() const { return className_; }

    // The class's factory, from the entry or obtained now.
    Factory Get();

private:
    friend class FactoryCache;

    // Waits until no reader is inside, then releases the cached factory.
    void Clear() noexcept;

    FactoryCache& cache_;
    std::u16string_view className_;
    Obtain obtain_;
    std::atomic<Factory*> factory_{nullptr};
    // Readers count themselves in while they copy the cached factory, so that Clear
    // never releases it under them.
    std::atomic<uint32_t> readers_{0};
    FactoryCacheEntry* next_ = nullptr;
};

class FactoryCache {
public:
    constexpr FactoryCache() = default;
    FactoryCache(FactoryCache const&) = delete;
    FactoryCache& operator=(FactoryCache const&) = delete;

    // Takes the whole list at once and releases every cached factory.
    void Clear() noexcept;

private:
    friend class FactoryCacheEntry;
    void Add(FactoryCacheEntry& entry) noexcept;

    std::atomic<FactoryCacheEntry*> head_{nullptr};
};

} // namespace platform::activation
