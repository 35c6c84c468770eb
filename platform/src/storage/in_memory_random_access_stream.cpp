/*
 * Keeps a stream's bytes in a shared vector that is copied only when a write finds another holder;
 * reads and writes advance one common position.
 */
#include "platform/storage/in_memory_random_access_stream.h"

#include <algorithm>

namespace platform::storage {

std::vector<uint8_t>& InMemoryRandomAccessStream::Unshared() {
    if (bytes_.use_count() > 1) {
        bytes_ = std::make_shared<std::vector<uint8_t>>(*bytes_);
    }
    return *bytes_;
}

void InMemoryRandomAccessStream::Write(std::span<const uint8_t> bytes) {
    auto& own = Unshared();
    const uint64_t end = position_ + bytes.size();
    // Writing past the end grows the vector and zero-fills any gap: size 4, position 6 and two
    // bytes give size 8, with bytes 4 and 5 zero.
    if (end > own.size()) {
        own.resize(end);
    }
    std::copy(bytes.begin(), bytes.end(), own.begin() + static_cast<ptrdiff_t>(position_));
    position_ = end;
}

void InMemoryRandomAccessStream::Write(std::vector<uint8_t>&& bytes) {
    if (bytes_->empty() && position_ == 0) {
        // Read before the move, which leaves `bytes` empty.
        position_ = bytes.size();
        bytes_ = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
        return;
    }
    Write(std::span<const uint8_t>(bytes));
}

size_t InMemoryRandomAccessStream::Read(std::span<uint8_t> buffer) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (position_ >= bytes_->size()) {
        return 0;
    }
    const size_t count = std::min<uint64_t>(buffer.size(), bytes_->size() - position_);
    const auto from = bytes_->begin() + static_cast<ptrdiff_t>(position_);
    std::copy(from, from + static_cast<ptrdiff_t>(count), buffer.begin());
    position_ += count;
    return count;
}

} // namespace platform::storage
