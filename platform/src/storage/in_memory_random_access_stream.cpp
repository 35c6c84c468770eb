#include "platform/storage/in_memory_random_access_stream.h"

#include <algorithm>

namespace platform::storage {

void InMemoryRandomAccessStream::Write(std::span<const uint8_t> bytes) {
    const uint64_t end = position_ + bytes.size();
    if (end > bytes_.size()) {
        bytes_.resize(end);
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(position_));
    position_ = end;
}

size_t InMemoryRandomAccessStream::Read(std::span<uint8_t> buffer) {
    if (position_ >= bytes_.size()) {
        return 0;
    }
    const size_t count = std::min<uint64_t>(buffer.size(), bytes_.size() - position_);
    const auto from = bytes_.begin() + static_cast<ptrdiff_t>(position_);
    std::copy(from, from + static_cast<ptrdiff_t>(count), buffer.begin());
    position_ += count;
    return count;
}

} // namespace platform::storage
