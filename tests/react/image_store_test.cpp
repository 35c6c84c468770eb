// The image store: loads decoded on the worker pool, shared by whoever asks at once, and
// kept within a memory budget, the least recently used first to go.

#include "platform/dispatcher.h"
#include "platform/foundation/base64.h"
#include "react/images/image_store.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace platform;
using namespace platform::react::detail;

namespace {

// A data: address of a PNG of `width` by `height` pixels.
std::string PngAddress(uint32_t width, uint32_t height, uint8_t shade) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(size_t(width) * height * 3, shade);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return "data:image/png;base64," + Base64Encode(bytes);
}

class ImageStoreTest : public testing::Test {
protected:
    // Loads `uri` and waits for it; its pixels, or null with `error` set.
    ImageStore::Pixels LoadNow(std::string const& uri, std::string* error = nullptr) {
        ImageStore::Pixels got;
        bool done = false;
        store->Load({uri}, [&](ImageStore::Pixels pixels, std::string const& why) {
            got = pixels;
            done = true;
            if (error) {
                *error = why;
            }
        });
        ui.RunUntil([&] { return done; }, std::chrono::seconds(10));
        return got;
    }

    Dispatcher ui;
    // Room for two images of 100 x 100 (40,000 bytes each), not three.
    std::shared_ptr<ImageStore> store = std::make_shared<ImageStore>(100000);
};

TEST_F(ImageStoreTest, WhatPassesTheBudgetLetsTheLeastRecentlyUsedGo) {
    const auto a = PngAddress(100, 100, 10);
    const auto b = PngAddress(100, 100, 20);
    const auto c = PngAddress(100, 100, 30);
    ASSERT_TRUE(LoadNow(a));
    ASSERT_TRUE(LoadNow(b));
    EXPECT_EQ(store->UsedBytes(), 80000u);
    // Drawn again: now b is the least recently used.
    EXPECT_TRUE(store->Find(a));
    ASSERT_TRUE(LoadNow(c));
    EXPECT_TRUE(store->Has(a));
    EXPECT_FALSE(store->Has(b));
    EXPECT_TRUE(store->Has(c));
    EXPECT_LE(store->UsedBytes(), store->BudgetBytes());
    // What the budget cannot hold at all is handed over, and not kept.
    const auto big = PngAddress(200, 200, 40);
    const auto pixels = LoadNow(big);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->Width, 200u);
    EXPECT_FALSE(store->Has(big));
}

TEST_F(ImageStoreTest, TwoAskingAtOnceShareOneLoadAndAFailureSaysWhy) {
    const auto a = PngAddress(10, 10, 1);
    int answered = 0;
    ImageStore::Pixels first;
    ImageStore::Pixels second;
    store->Load({a}, [&](ImageStore::Pixels p, std::string const&) {
        first = p;
        ++answered;
    });
    const auto forgotten =
        store->Load({a}, [&](ImageStore::Pixels, std::string const&) { ++answered; });
    store->Load({a}, [&](ImageStore::Pixels p, std::string const&) {
        second = p;
        ++answered;
    });
    store->Forget(forgotten);
    ui.RunUntil([&] { return answered == 2; }, std::chrono::seconds(10));
    ui.RunUntilIdle();
    EXPECT_EQ(answered, 2) << "a forgotten load is not answered";
    EXPECT_EQ(first, second) << "one decode for all who asked";

    std::string error;
    EXPECT_FALSE(LoadNow("data:image/png;base64,!!!", &error));
    EXPECT_EQ(error, "the image's data: address is malformed");
    EXPECT_FALSE(LoadNow("gopher://example/x.png", &error));
    EXPECT_NE(error.find("no address an image can be loaded from"), std::string::npos);
    EXPECT_FALSE(LoadNow("/nonexistent/picture.png", &error));
    EXPECT_NE(error.find("cannot read the image file"), std::string::npos);
}

} // namespace
