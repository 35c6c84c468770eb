#pragma once
// Saves pixels as a PNG file: an opaque buffer (Bgrx8) as RGB, a premultiplied one as
// RGBA with its colours divided back by alpha, as PNG stores them.

#include "platform/imaging/pixel_buffer.h"

#include <filesystem>

namespace platform::imaging {

// Replaces any file at `path`. Fails with E_INVALIDARG for a buffer without pixels or
// whose bytes do not match its size, with the file system's code when the file cannot be
// created or written (a missing folder, no permission, a full disk), and with E_FAIL
// when the encoder gives up; the message names the file, and no partial file is left.
void WritePng(PixelBuffer const& pixels, std::filesystem::path const& path);

} // namespace platform::imaging
