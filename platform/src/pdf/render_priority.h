#pragma once
// Renders a person is waiting to see go before the page-tree walk of a long document:
// the walk and a render side by side share the process's allocator and its lock, and the
// page on screen matters more than the count of pages not yet shown.

#include <chrono>

namespace platform::pdf::detail {

// Held by a render for its whole draw.
class RenderInProgress {
public:
    RenderInProgress();
    ~RenderInProgress();
    RenderInProgress(RenderInProgress const&) = delete;
    RenderInProgress& operator=(RenderInProgress const&) = delete;
};

// Waits while any render is in progress, for at most `longest`, so that a walk never
// stands still behind renders that keep coming.
void GiveWayToRenders(std::chrono::milliseconds longest = std::chrono::milliseconds(100));

} // namespace platform::pdf::detail
