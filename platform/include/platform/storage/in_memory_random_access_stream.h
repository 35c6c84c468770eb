#pragma once
// A stream of bytes held in memory, with a read/write position. Used on the UI thread.
// Its bytes can be handed in and shared out without copying: a page render is
// megabytes, and fresh memory of that size costs more to fault in than to render.

#include "platform/object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::storage {

class InMemoryRandomAccessStream : public Object {
public:
    uint64_t Size() const { return bytes_->size(); }
    uint64_t Position() const { return position_; }
    // Any position is allowed; a write past the end fills the gap with zeros.
    void Seek(uint64_t position) { position_ = position; }

    // Writes at the position, growing the stream as needed, and moves past the bytes.
    void Write(std::span<const uint8_t> bytes);
    // The same; into an empty stream at position 0 the bytes are taken, not copied.
    void Write(std::vector<uint8_t>&& bytes);
    // Reads up to `buffer.size()` bytes at the position and moves past them; returns
    // how many were read (0 at or past the end).
    size_t Read(std::span<uint8_t> buffer);

    // Everything the stream holds, whatever the position.
    std::span<const uint8_t> Contents() const { return *bytes_; }
    // Everything the stream holds, shared rather than copied: a later write to the
    // stream copies its bytes first, so the shared ones never change.
    std::shared_ptr<const std::vector<uint8_t>> Share() const { return bytes_; }

private:
    // Makes the bytes the stream's own before they change.
    std::vector<uint8_t>& Unshared();

    std::shared_ptr<std::vector<uint8_t>> bytes_ = std::make_shared<std::vector<uint8_t>>();
    uint64_t position_ = 0;
};

} // namespace platform::storage
