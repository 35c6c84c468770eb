/*
 * Builds pixel buffers from a colour or from rows of greys, wraps them as loaded bitmap images,
 * and reads single pixels back as colours. Pixels are four bytes in the order blue, green, red,
 * alpha, in rows without padding, and writing and reading both rely on it.
 */
#pragma once
// Bitmaps made in code for the pixel tests, and reading pixels back.

#include "platform/dispatcher.h"
#include "platform/imaging/bitmap_image.h"
#include "platform/imaging/encoded_bitmap.h"
#include "platform/imaging/pixel_buffer.h"
#include "platform/storage/in_memory_random_access_stream.h"
#include "platform/ui/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testing_support {

// The format is only a label: the colour's bytes are stored as given, so for a premultiplied
// format the caller passes channels already multiplied by alpha.
inline platform::imaging::PixelBuffer
Solid(uint32_t width, uint32_t height, platform::ui::Color color,
      platform::imaging::PixelFormat format = platform::imaging::PixelFormat::Bgrx8) {
    platform::imaging::PixelBuffer pixels{width, height, format, {}};
    pixels.Bytes.resize(size_t{width} * height * 4);
    for (size_t n = 0; n < pixels.Bytes.size(); n += 4) {
        pixels.Bytes[n] = color.B;
        pixels.Bytes[n + 1] = color.G;
        pixels.Bytes[n + 2] = color.R;
        pixels.Bytes[n + 3] = color.A;
    }
    return pixels;
}

// An opaque bitmap from rows of grey levels, top row first.
inline platform::imaging::PixelBuffer Greys(std::vector<std::vector<uint8_t>> const& rows) {
    // The first row sets the width, so there must be at least one row and all must be equally
    // long.
    platform::imaging::PixelBuffer pixels{uint32_t(rows.front().size()),
                                          uint32_t(rows.size()),
                                          platform::imaging::PixelFormat::Bgrx8,
                                          {}};
    for (auto const& row : rows) {
        for (uint8_t grey : row) {
            for (uint8_t value : {grey, grey, grey, uint8_t{255}}) {
                pixels.Bytes.push_back(value);
            }
        }
    }
    return pixels;
}

// No bounds are checked, and a premultiplied pixel is returned as stored.
inline platform::ui::Color PixelAt(platform::imaging::PixelBuffer const& pixels, uint32_t x,
                                   uint32_t y) {
    uint8_t const* p = &pixels.Bytes[(size_t{y} * pixels.Width + x) * 4];
    return {p[3], p[2], p[1], p[0]};
}

// A bitmap image holding `pixels`, its source set through the dispatcher.
inline std::shared_ptr<platform::imaging::BitmapImage>
MakeBitmap(platform::Dispatcher& ui, platform::imaging::PixelBuffer const& pixels) {
    auto stream = std::make_shared<platform::storage::InMemoryRandomAccessStream>();
    stream->Write(platform::imaging::EncodeBitmap(pixels));
    auto bitmap = std::make_shared<platform::imaging::BitmapImage>();
    auto setting = bitmap->SetSourceAsync(stream);
    // Setting the source completes through the dispatcher, so it has to run before the results are
    // asked for.
    ui.RunUntilIdle();
    setting.GetResults();
    return bitmap;
}

} // namespace testing_support
