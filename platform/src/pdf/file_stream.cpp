/*
 * Gives the engine a seekable stream over a file, read in blocks of 64 KiB. OpenFileStream ties a
 * descriptor and one buffer to the stream, NextBlock refills the buffer, SeekTo moves within it or
 * empties it, and Close releases both. After a read, stm->pos is the file offset just past the
 * buffered bytes, rp the next byte to take and wp their end.
 */
#include "file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::pdf::detail {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;

struct FileState {
    int fd;
    int64_t size;
    unsigned char block[kBlockBytes];
};

// Reads the block that starts at the stream's position; the engine takes its first byte.
int NextBlock(fz_context* ctx, fz_stream* stm, size_t) {
    auto* file = static_cast<FileState*>(stm->state);
    ssize_t read = 0;
    do {
        // Reads at an explicit offset, so the descriptor's own position plays no part. A read
        // interrupted by a signal is repeated.
        read = ::pread(file->fd, file->block, kBlockBytes, stm->pos);
    } while (read < 0 && errno == EINTR);
    if (read < 0) {
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot read the file: %s", std::strerror(errno));
    }
    stm->rp = file->block;
    stm->wp = file->block + read;
    stm->pos += read;
    if (read == 0) {
        return EOF;
    }
    return *stm->rp++;
}

// The engine has turned a seek from the current position into one from the start.
void SeekTo(fz_context*, fz_stream* stm, int64_t offset, int whence) {
    auto* file = static_cast<FileState*>(stm->state);
    const int64_t target = std::max<int64_t>(0, whence == SEEK_END ? file->size + offset : offset);
    // With the second block loaded, pos is 131072 and 65536 bytes are buffered, so the block
    // starts at 65536, and a seek to 70000 just sets rp to byte 4464.
    const int64_t blockStart = stm->pos - (stm->wp - file->block);
    if (target >= blockStart && target < stm->pos) {
        stm->rp = file->block + (target - blockStart);
        return;
    }
    stm->pos = target;
    // An empty buffer makes the engine call NextBlock for its next byte, which reads from the new
    // pos.
    stm->rp = stm->wp = file->block;
}

void Close(fz_context* ctx, void* state) {
    auto* file = static_cast<FileState*>(state);
    ::close(file->fd);
    fz_free(ctx, file);
}

} // namespace

fz_stream* OpenFileStream(fz_context* ctx, const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // Kept because close may change errno before the message is made.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot open the file: %s", std::strerror(error));
    }
    auto* file = static_cast<FileState*>(fz_malloc_no_throw(ctx, sizeof(FileState)));
    if (file == nullptr) {
        ::close(fd);
        fz_throw(ctx, FZ_ERROR_MEMORY, "cannot open the file: out of memory");
    }
    file->fd = fd;
    file->size = status.st_size;
    // Should it fail, the engine closes the file itself.
    fz_stream* stream = fz_new_stream(ctx, file, NextBlock, Close);
    stream->seek = SeekTo;
    return stream;
}

} // namespace platform::pdf::detail
