#pragma once
// What the viewer read of a few pages lately (their links, their text), kept while it
// may be asked for again, and which pages are being read, so that each is read once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Vellum {

template <class T>
class PageCache {
public:
    explicit PageCache(size_t capacity) : capacity_(capacity) {}

    T const* Find(uint32_t page) const {
        const auto kept = kept_.find(page);
        return kept != kept_.end() ? &kept->second : nullptr;
    }

    // Whether the page is to be read now: it is neither kept nor being read. From here
    // it counts as being read until Keep or Abandon.
    bool StartReading(uint32_t page) {
        if (kept_.contains(page) ||
            std::find(reading_.begin(), reading_.end(), page) != reading_.end()) {
            return false;
        }
        reading_.push_back(page);
        return true;
    }

    // Keeps what was read of the page; when full, the page farthest from `near` goes.
    void Keep(uint32_t page, T value, uint32_t near) {
        std::erase(reading_, page);
        if (kept_.size() >= capacity_ && !kept_.contains(page)) {
            const auto distance = [near](uint32_t p) { return p > near ? p - near : near - p; };
            kept_.erase(
                std::max_element(kept_.begin(), kept_.end(), [&](auto const& a, auto const& b) {
                    return distance(a.first) < distance(b.first);
                }));
        }
        kept_[page] = std::move(value);
    }

    // The page's read ended with nothing to keep (another document came meanwhile).
    void Abandon(uint32_t page) { std::erase(reading_, page); }

    void Clear() { kept_.clear(); }

private:
    size_t capacity_;
    std::map<uint32_t, T> kept_;
    std::vector<uint32_t> reading_;
};

} // namespace Vellum
