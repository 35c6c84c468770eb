/*
 * Logs each of two moments at most once a process, by flags that the first caller to exchange them
 * claims.
 */
#include "FirstPageNote.h"

#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace Vellum {

using namespace platform;

namespace {

void Note(const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "vellum: the first page %s %.1f ms after start", what,
                  log::MillisecondsSinceStart());
    log::Info(line);
}

} // namespace

void NoteFirstPageShown(ui::Image const& image) {
    static std::atomic<bool> drawn{false};
    static std::atomic<bool> watched{false};
    // Checked before the flags, so calls made while the level is off use up neither note.
    if (!log::Enabled(log::Level::Info)) {
        return;
    }
    if (!drawn.exchange(true)) {
        Note("was drawn");
    }
    auto window = image.OwnerWindow();
    // The window is tested first: an image not yet in one leaves the flag unset for a later call.
    if (window && !watched.exchange(true)) {
        window->AfterNextPresent([] { Note("reached the window"); });
    }
}

} // namespace Vellum
