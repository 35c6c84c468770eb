#pragma once
// One of the engine's locks. MuPDF takes them thousands of times for a page (every
// allocation, reference count and glyph cache look-up) and holds them for a few
// instructions, so a mutex's lock and unlock calls cost about a tenth of a page's
// raster. This lock takes one atomic exchange and releases with a plain store; a
// thread that finds it held spins briefly, then yields, since the engine does hold
// some for longer (the font rasteriser's, while it draws a glyph).

#include <atomic>
#include <thread>

namespace platform::pdf::detail {

class EngineLock {
public:
    void lock() noexcept {
        for (int tries = 0; held_.exchange(true, std::memory_order_acquire); ++tries) {
            while (held_.load(std::memory_order_relaxed)) {
                if (++tries > kSpins) {
                    std::this_thread::yield();
                }
            }
        }
    }
    void unlock() noexcept { held_.store(false, std::memory_order_release); }

private:
    static constexpr int kSpins = 100;
    std::atomic<bool> held_{false};
};

} // namespace platform::pdf::detail
