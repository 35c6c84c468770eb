#pragma once
// A stream of bytes held in memory, with a read/write position. Used on the UI thread.

#include "platform/object.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::storage {

class InMemoryRandomAccessStream : public Object {
public:
    uint64_t Size() const { return bytes_.size(); }
    uint64_t Position() const { return position_; }
    // Any position is allowed; a write past the end fills the gap with zeros.
    void Seek(uint64_t position) { position_ = position; }

    // Writes at the position, growing the stream as needed, and moves past the bytes.
    void Write(std::span<const uint8_t> bytes);
    // Reads up to `buffer.size()` bytes at the position and moves past them; returns
    // how many were read (0 at or past the end).
    size_t Read(std::span<uint8_t> buffer);

    // Everything the stream holds, whatever the position.
    std::span<const uint8_t> Contents() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

} // namespace platform::storage
