/*
 * Caches a class's factory in its entry without locks: `Get` returns the stored factory or obtains
 * one and tries to store it. An entry that stored one links itself into the cache's list, through
 * which the cache's `Clear` empties the entries.
 */
#include "platform/activation/factory_cache.h"

#include "platform/activation/agile_object.h"

#include <thread>

namespace platform::activation {

namespace {

class ReaderGuard {
public:
    explicit ReaderGuard(std::atomic<uint32_t>& readers) : readers_(readers) { ++readers_; }
    ReaderGuard(ReaderGuard const&) = delete;
    ReaderGuard& operator=(ReaderGuard const&) = delete;
    ~ReaderGuard() { --readers_; }

private:
    std::atomic<uint32_t>& readers_;
};

} // namespace

FactoryCacheEntry::Factory FactoryCacheEntry::Get() {
    {
        // Counted before the pointer is loaded: `Clear` takes the pointer out first and then waits
        // for zero readers, so a reader either sees null or finishes its copy before the delete.
        const ReaderGuard guard(readers_);
        if (auto* cached = factory_.load()) {
            return *cached;
        }
    }
    auto obtained = obtain_(hstring(className_));
    // A factory that is not agile is handed out but not kept, so the next call obtains one again.
    if (!try_as<IAgileObject>(obtained)) {
        return obtained;
    }
    auto* stored = new Factory(obtained);
    Factory* expected = nullptr;
    if (factory_.compare_exchange_strong(expected, stored)) {
        cache_.Add(*this);
        return obtained;
    }
    // Another thread stored its factory first; use that one while it is there.
    delete stored;
    const ReaderGuard guard(readers_);
    if (auto* cached = factory_.load()) {
        return *cached;
    }
    return obtained;
}

void FactoryCacheEntry::Clear() noexcept {
    Factory* cached = factory_.exchange(nullptr);
    if (!cached) {
        return;
    }
    while (readers_.load() != 0) {
        std::this_thread::yield();
    }
    delete cached;
}

void FactoryCache::Add(FactoryCacheEntry& entry) noexcept {
    entry.next_ = head_.load();
    // A failed exchange writes the current head into `next_`, so the retry links to the right
    // entry.
    while (!head_.compare_exchange_weak(entry.next_, &entry)) {
    }
}

void FactoryCache::Clear() noexcept {
    FactoryCacheEntry* entry = head_.exchange(nullptr);
    while (entry) {
        // Read the link first: once cleared, the entry may join the list again.
        FactoryCacheEntry* next = entry->next_;
        entry->Clear();
        entry = next;
    }
}

} // namespace platform::activation
