#pragma once
// A drag-and-drop source on an X display, as a file manager is one: it drags a list of URIs
// (text/uri-list) onto a window and drops it there through the XDND protocol, version 5,
// from a window of its own. The target's answers are kept for the test to check.

#include <chrono>
#include <string>
#include <vector>

namespace host_test {

struct DropOutcome {
    // The XDND version the target says it speaks (XdndAware); 0 when it takes no drops,
    // and nothing further was tried.
    long version = 0;
    // Its XdndStatus: whether it would take the drop, and with what action.
    bool accepted = false;
    std::string action;
    // The types it asked the source's selection for, in order.
    std::vector<std::string> requested;
    // Its XdndFinished: whether it came, and whether the target says it used the drop.
    bool finished = false;
    bool succeeded = false;
};

// Drags `uris` (lines, each ending in CR LF) over the middle of `window` on the display
// named `display` and drops them there. Gives up on an answer that has not come within
// `patience`.
DropOutcome DropUris(std::string const& display, unsigned long window, std::string const& uris,
                     std::chrono::milliseconds patience);

} // namespace host_test
