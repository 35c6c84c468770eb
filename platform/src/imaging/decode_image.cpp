/*
 * Decodes PNG and JPEG files from memory into 32-bit pixels in blue, green, red, alpha order.
 * DecodeImage picks the decoder from the leading bytes. Both decoders pass the dimensions through
 * CheckLimits before allocating the pixel buffer, and report failures as an hresult_error. PNG
 * pixels come out premultiplied unless the image is fully opaque; JPEG pixels are always opaque.
 */
#include "platform/imaging/decode_image.h"

#include "platform/hresult.h"
#include "platform/imaging/bitmap_limits.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <string>

namespace platform::imaging {

namespace {

[[noreturn]] void Bad(std::string const& why) {
    throw hresult_error(hr::bad_image, to_hstring(why));
}

void CheckLimits(uint32_t width, uint32_t height) {
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32.
    if (width == 0 || height == 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        uint64_t(width) * height > kMaxBitmapPixels) {
        Bad("the image is " + std::to_string(width) + " by " + std::to_string(height) +
            " pixels, beyond what can be shown");
    }
}

PixelBuffer DecodePng(std::span<const uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        const std::string why = image.message;
        png_image_free(&image);
        Bad("the PNG image cannot be read: " + why);
    }
    try {
        CheckLimits(image.width, image.height);
    } catch (...) {
        // libpng holds its reading state between begin and finish, so it must be released before
        // the exception leaves.
        png_image_free(&image);
        throw;
    }
    // Asks libpng for four bytes per pixel whatever the file stores. It must be set before
    // PNG_IMAGE_SIZE, which computes the size from it.
    image.format = PNG_FORMAT_BGRA;
    PixelBuffer pixels;
    pixels.Width = image.width;
    pixels.Height = image.height;
    pixels.Bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.Bytes.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        Bad("the PNG image is damaged: " + why);
    }
    png_image_free(&image);
    bool opaque = true;
    for (size_t i = 0; i < pixels.Bytes.size(); i += 4) {
        const uint32_t a = pixels.Bytes[i + 3];
        if (a != 255) {
            opaque = false;
            for (size_t c = 0; c < 3; ++c) {
                // Premultiplies, with 127 added to round to the nearest value: 101 at alpha 128 is
                // 12928, and (12928 + 127) / 255 gives 51 where plain division would give 50.
                pixels.Bytes[i + c] = uint8_t((pixels.Bytes[i + c] * a + 127) / 255);
            }
        }
    }
    // A single pixel with alpha below 255 is enough to mark the whole image as premultiplied.
    pixels.Format = opaque ? PixelFormat::Bgrx8 : PixelFormat::Bgra8Premultiplied;
    return pixels;
}

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back
// to the setjmp in the function that started the work. Those functions keep nothing with
// a destructor alive across it.
struct JpegError {
    // Must stay the first member: OnJpegError casts libjpeg's pointer to the manager back to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Replaces libjpeg's default, which prints warnings to stderr.
void IgnoreJpegMessage(j_common_ptr) {}

struct JpegTarget {
    // Called once the size is known; the BGRA rows go where it points, or nowhere when it
    // gives null.
    uint8_t* (*allocate)(void* context, uint32_t width, uint32_t height);
    void* context;
};

// False with `error->message` set when the file cannot be decoded.
bool DecodeJpegInto(std::span<const uint8_t> bytes, JpegTarget target, JpegError* error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error->manager);
    error->manager.error_exit = &OnJpegError;
    error->manager.output_message = &IgnoreJpegMessage;
    // Set before the first libjpeg call that can fail. An error in any call below arrives here
    // with a nonzero value, and its text is already in error->message.
    if (setjmp(error->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK to RGB, so such files are read as CMYK and converted further
    // down. Both layouts take four bytes per pixel, which lets that conversion work in place.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    uint8_t* out = target.allocate(target.context, info.output_width, info.output_height);
    if (!out) {
        std::snprintf(error->message, sizeof error->message,
                      "the image is %u by %u pixels, beyond what can be shown", info.output_width,
                      info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t stride = size_t(info.output_width) * 4;
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) {
        // Adobe's CMYK JPEGs store the inks inverted; each channel is what is left uncovered.
        const bool inverted = info.saw_Adobe_marker;
        for (size_t i = 0; i < stride * info.output_height; i += 4) {
            uint32_t c = out[i], m = out[i + 1], y = out[i + 2], k = out[i + 3];
            // Brings plain CMYK to the same form as Adobe's, where 255 means no ink.
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            // Each colour is dimmed by what the black ink leaves: a cyan value of 200 and a black
            // value of 128 give a red of 200 * 128 / 255 = 100. Yellow governs blue and magenta
            // governs green, hence the order.
            out[i] = uint8_t(y * k / 255);
            out[i + 1] = uint8_t(m * k / 255);
            out[i + 2] = uint8_t(c * k / 255);
            out[i + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

PixelBuffer DecodeJpeg(std::span<const uint8_t> bytes) {
    PixelBuffer pixels;
    pixels.Format = PixelFormat::Bgrx8;
    // Exceptions become null here, because one passing through DecodeJpegInto would skip
    // jpeg_destroy_decompress and leak the decoder's memory.
    JpegTarget target{[](void* context, uint32_t width, uint32_t height) -> uint8_t* {
                          auto& buffer = *static_cast<PixelBuffer*>(context);
                          try {
                              CheckLimits(width, height);
                              buffer.Width = width;
                              buffer.Height = height;
                              buffer.Bytes.resize(size_t(width) * height * 4);
                              return buffer.Bytes.data();
                          } catch (...) {
                              return nullptr;
                          }
                      },
                      &pixels};
    JpegError error{};
    if (!DecodeJpegInto(bytes, target, &error)) {
        Bad(std::string("the JPEG image cannot be read: ") + error.message);
    }
    return pixels;
}

} // namespace

PixelBuffer DecodeImage(std::span<const uint8_t> bytes) {
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so that short input is never read past its end.
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) {
        return DecodePng(bytes);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return DecodeJpeg(bytes);
    }
    throw hresult_error(hr::unknown_image_format,
                        u"The image is neither PNG nor JPEG, the formats shown here.");
}

} // namespace platform::imaging
