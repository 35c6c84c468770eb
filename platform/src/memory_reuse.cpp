/*
 * Sets glibc's malloc to one arena, with mmap used from 32 MiB and free heap returned to the
 * system past 64 MiB.
 */
#include "platform/memory_reuse.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemoryForReuse() {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace platform
