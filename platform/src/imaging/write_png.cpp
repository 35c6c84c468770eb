/*
 * Encodes a buffer of four-byte pixels as an 8-bit PNG at a path. WritePng checks the buffer,
 * divides the alpha out of the colours unless the format is Bgrx8, and passes a table of row
 * pointers to Encode, which drives libpng. The libpng callbacks and Encode report through one
 * WriteState: a failed write leaves its errno there, another failure a message. WritePng reads
 * both after closing the file, then returns, or removes the partial file and throws.
 */
#include "platform/imaging/write_png.h"

#include "platform/hresult.h"
#include "platform/storage/file_system_error.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace platform::imaging {

namespace {

struct WriteState {
    FILE* file = nullptr;
    int error = 0;          // errno of a failed write
    char reason[200] = {0}; // libpng's, when it gives up
};

// libpng must not get control back from its error handler, so this jumps to the setjmp in Encode.
// The message is copied first, cut to 199 characters, into the state that outlives the jump.
void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    std::snprintf(state->reason, sizeof state->reason, "%s", message);
    png_longjmp(png, 1);
}

// A warning leaves a valid file behind.
void OnPngWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, state->file) != length) {
        // Saved before png_error, which ends in OnPngError and does not come back here.
        state->error = errno;
        png_error(png, "the file could not be written");
    }
}

void OnFlush(png_structp png) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    if (std::fflush(state->file) != 0) {
        state->error = errno;
        png_error(png, "the file could not be written");
    }
}

// libpng reports failures by jumping back here, past any destructor in between: only
// trivially destructible values may live in this function.
bool Encode(WriteState& state, PixelBuffer const& pixels, png_bytep const* rows) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // When png is null the info call is skipped and the destroy call does nothing, so one branch
    // serves both failures.
    if (!info) {
        std::snprintf(state.reason, sizeof state.reason, "out of memory");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when first called and 1 when OnPngError jumps here. `png` and `info` were set
    // before this point, so they still hold their values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool opaque = pixels.Format == PixelFormat::Bgrx8;
    png_set_write_fn(png, &state, OnWrite, OnFlush);
    png_set_IHDR(png, info, pixels.Width, pixels.Height, 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows hold blue first and PNG stores red first. The row transforms come after png_write_info
    // because png_set_filler looks at the colour type written there.
    png_set_bgr(png);
    if (opaque) {
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drops the fourth byte
    }
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> Unpremultiplied(PixelBuffer const& pixels) {
    std::vector<uint8_t> straight(pixels.Bytes);
    for (size_t n = 0; n < straight.size(); n += 4) {
        const uint32_t alpha = straight[n + 3];
        // Alpha 0 would divide by zero, and 255 would leave the colour as it is. Otherwise the
        // quotient is rounded: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour above its
        // alpha would pass 255, hence the cap.
        if (alpha != 0 && alpha != 255) {
            for (size_t ch = 0; ch < 3; ++ch) {
                straight[n + ch] = static_cast<uint8_t>(
                    std::min<uint32_t>(255, (straight[n + ch] * 255u + alpha / 2) / alpha));
            }
        }
    }
    return straight;
}

hresult_error Failure(hresult code, hstring const& why, std::filesystem::path const& path) {
    return hresult_error(code,
                         u"Cannot write the PNG file '" + to_hstring(path.string()) + u"': " + why);
}

} // namespace

void WritePng(PixelBuffer const& pixels, std::filesystem::path const& path) {
    // The row pointers built below rely on this exact size. The product is taken in size_t so that
    // it does not wrap at 32 bits.
    if (pixels.Width == 0 || pixels.Height == 0 ||
        pixels.Bytes.size() != size_t{pixels.Stride()} * pixels.Height) {
        throw Failure(hr::invalid_parameter, u"the image has no pixels or is malformed.", path);
    }
    const std::vector<uint8_t> straight =
        pixels.Format == PixelFormat::Bgrx8 ? std::vector<uint8_t>{} : Unpremultiplied(pixels);
    const uint8_t* bytes = straight.empty() ? pixels.Bytes.data() : straight.data();
    std::vector<png_bytep> rows(pixels.Height);
    for (uint32_t y = 0; y < pixels.Height; ++y) {
        rows[y] = const_cast<png_bytep>(bytes + size_t{y} * pixels.Stride());
    }

    WriteState state;
    state.file = std::fopen(path.c_str(), "wb");
    if (!state.file) {
        const auto error = storage::FileSystemError(errno, path.string());
        throw Failure(error.code(), error.message(), path);
    }
    const bool encoded = Encode(state, pixels, rows.data());
    // Closing flushes what stdio still buffers, so a full disk may show only here. After a failed
    // encoding the earlier error is kept.
    if (std::fclose(state.file) != 0 && encoded) {
        state.error = errno;
    }
    if (encoded && state.error == 0) {
        return;
    }
    // Only what was written as a file goes: never a device or anything else at the path.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
    // A failed write also sets `reason`, but errno gives the more exact cause, so it is looked at
    // first.
    if (state.error != 0) {
        const auto error = storage::FileSystemError(state.error, path.string());
        throw Failure(error.code(), error.message(), path);
    }
    throw Failure(hr::fail, to_hstring(state.reason), path);
}

} // namespace platform::imaging
