#pragma once
// The moments a person waits for after launch, on the log at level info: when the
// process has drawn its first page, and when that page has reached the screen.

namespace platform::ui {
class Image;
}

namespace Vellum {

// Called for a page image that shows a bitmap; notes the first in the process, and
// asks its window, once it is in one, to note when its next frame is on the screen.
void NoteFirstPageShown(platform::ui::Image const& image);

} // namespace Vellum
