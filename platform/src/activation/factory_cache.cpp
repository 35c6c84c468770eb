#include "platform/activation/factory_cache.h"

#include "platform/activation/agile_object.h"

#include <thread>

namespace platform::activation {

namespace {

class ReaderGuard {
public:
    explicit ReaderGuard(std::atomic<uint32_t>& readers) : readers(readers) { ++readers; }
    ReaderGuard(ReaderGuard const&) = delete;
    ReaderGuard& operator=(ReaderGuard const&) = delete;
    ~ReaderGuard() { --readers; }

private:
    std::atomic<uint32_t>& readers;
};

} // namespace

FactoryCacheEntry::Factory FactoryCacheEntry::Get() {
    {
        const ReaderGuard guard(readers);
        if (auto* cached = factory.load()) {
            return *cached;
        }
    }
    auto obtained = obtain(hstring(className));
    if (!try_as<IAgileObject>(obtained)) {
        return obtained;
    }
    auto* stored = new Factory(obtained);
    Factory* expected = nullptr;
    if (factory.compare_exchange_strong(expected, stored)) {
        cache.Add(*this);
        return obtained;
    }
    // Another thread stored its factory first; use that one while it is there.
    delete stored;
    const ReaderGuard guard(readers);
    if (auto* cached = factory.load()) {
        return *cached;
    }
    return obtained;
}

void FactoryCacheEntry::Clear() noexcept {
    Factory* cached = factory.exchange(nullptr);
    if (!cached) {
        return;
    }
    while (readers.load() != 0) {
        std::this_thread::yield();
    }
    delete cached;
}

void FactoryCache::Add(FactoryCacheEntry& entry) noexcept {
    entry.next = head.load();
    while (!head.compare_exchange_weak(entry.next, &entry)) {
    }
}

void FactoryCache::Clear() noexcept {
    FactoryCacheEntry* entry = head.exchange(nullptr);
    while (entry) {
        // Read the link first: once cleared, the entry may join the list again.
        FactoryCacheEntry* next = entry->next;
        entry->Clear();
        entry = next;
    }
}

} // namespace platform::activation
