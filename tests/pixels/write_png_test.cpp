/*
 * Writes small buffers as PNG files and reads them back with libpng, independently of the writer,
 * to check size, alpha and colours. Failures are provoked by bad buffers and bad paths, and their
 * code, message and leftovers are checked. Each test works in a folder of its own process, created
 * before it and removed with its contents after it.
 */
#include "platform/hresult.h"
#include "platform/imaging/write_png.h"
#include "test_bitmaps.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

using namespace platform;
using namespace platform::imaging;
using testing_support::Solid;

namespace {

struct ReadBack {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba; // straight alpha
};

// libpng's simplified interface needs a zeroed structure with its version set before reading
// starts.
ReadBack ReadPng(std::filesystem::path const& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    // Whether the file has alpha must be noted before the next line replaces the format: asking
    // for RGBA makes libpng deliver four channels for any file, with 255 where it stores no alpha.
    ReadBack result{image.width, image.height, (image.format & PNG_FORMAT_FLAG_ALPHA) != 0, {}};
    image.format = PNG_FORMAT_RGBA;
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr))
        << image.message;
    return result;
}

class WritePngTest : public ::testing::Test {
protected:
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("write_png_test." + std::to_string(getpid()));

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// If nothing is thrown, the failure is recorded and an error with the code `ok` returned, so the
// caller's remaining cases still run.
hresult_error FailureOf(PixelBuffer const& pixels, std::filesystem::path const& path) {
    try {
        WritePng(pixels, path);
    } catch (hresult_error const& error) {
        return error;
    }
    ADD_FAILURE() << "no failure writing " << path;
    return hresult_error(hr::ok);
}

} // namespace

TEST_F(WritePngTest, AnOpaqueBufferRoundTripsAsRgb) {
    PixelBuffer pixels = Solid(3, 2, {255, 10, 20, 30});
    pixels.Bytes[4 * 4 + 0] = 200; // pixel (1, 1): blue 200, its fourth byte carries nothing
    // Taken as alpha, this zero would make the pixel transparent; it has to come back as 255.
    pixels.Bytes[4 * 4 + 3] = 0;
    const auto path = dir / "opaque.png";
    WritePng(pixels, path);

    const auto back = ReadPng(path);
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_FALSE(back.hasAlpha);
    for (size_t n = 0; n < 6; ++n) {
        const uint8_t blue = n == 4 ? 200 : 30;
        EXPECT_EQ(std::vector<uint8_t>(back.rgba.begin() + 4 * n, back.rgba.begin() + 4 * n + 4),
                  (std::vector<uint8_t>{10, 20, blue, 255}))
            << "pixel " << n;
    }
}

TEST_F(WritePngTest, APremultipliedBufferIsStoredWithStraightAlpha) {
    const auto path = dir / "translucent.png";
    // Straight alpha divides the colour by it: red 64 * 255 / 128 = 127.5, stored as 128, and blue
    // 128 * 255 / 128 = 255.
    WritePng(Solid(1, 1, {128, 64, 0, 128}, PixelFormat::Bgra8Premultiplied), path);
    const auto back = ReadPng(path);
    EXPECT_TRUE(back.hasAlpha);
    EXPECT_EQ(back.rgba, (std::vector<uint8_t>{128, 0, 255, 128}));
}

TEST_F(WritePngTest, FailuresCarryTheirCodeAndNameTheFile) {
    struct Case {
        const char* what;
        PixelBuffer pixels;
        std::filesystem::path path;
        hresult code;
    };
    const auto good = Solid(2, 2, {255, 1, 2, 3});
    PixelBuffer short_ = good;
    short_.Bytes.pop_back();
    // The short buffer has 15 of its 16 bytes. `/dev/full` is a Linux device that opens normally
    // but refuses every write for lack of space, so that case fails only once data is written.
    const Case cases[] = {
        {"no pixels", PixelBuffer{}, dir / "empty.png", hr::invalid_parameter},
        {"bytes short of the size", short_, dir / "short.png", hr::invalid_parameter},
        {"a missing folder", good, dir / "missing" / "shot.png", hr::path_not_found},
        {"a folder in the file's place", good, dir, hr::invalid_parameter},
        {"a full disk", good, "/dev/full", hr::fail},
    };
    for (auto const& c : cases) {
        const auto error = FailureOf(c.pixels, c.path);
        EXPECT_EQ(error.code(), c.code) << c.what;
        EXPECT_NE(to_string(error.message()).find(c.path.string()), std::string::npos)
            << c.what << ": " << to_string(error.message());
    }
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "only a file written is removed";
    // This covers the cases with a path in `dir`, and also shows that the missing folder was not
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no partial file is left";
}
