#include "pdf/document_core.h"
#include "pdf_fixtures.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using platform::pdf::detail::DocumentCore;

namespace {

using Pixels = std::vector<uint8_t>;

Pixels Draw(DocumentCore& core, uint32_t index) {
    const platform::imaging::PixelSize size{61, 79};
    Pixels bgr(size_t{size.Width} * size.Height * 3, 255);
    fz_cookie cookie{};
    core.Render(index, size, bgr.data(), &cookie);
    return bgr;
}

class DocumentCoreTest : public testing::Test {
protected:
    void SetUp() override {
        if (DocumentCore::MostOpenings() < 2) {
            GTEST_SKIP() << "one processor: a document is opened once";
        }
    }
    fixtures::PdfFixtures files_;
};

// The second opening is given the walk's corrected counts and the password, and finds
// each page by its number: the page it draws is the first opening's.
TEST_F(DocumentCoreTest, ARenderThatFindsTheDocumentBusyDrawsTheSamePageFromAnotherOpening) {
    const struct {
        const char* what;
        std::filesystem::path path;
        const char* password;
        uint32_t page;
        uint32_t other;
    } cases[] = {
        {"wrong inner /Count", files_.WrongInnerCount("count.pdf"), "", 6, 12},
        {"encrypted",
         files_.Document("secret.pdf",
                         std::vector<fixtures::PageShape>(3, {612, 792, 0, {}, false, 2}), "pw"),
         "pw", 1, 0},
    };
    for (auto const& c : cases) {
        const auto core = DocumentCore::Open(c.path.string(), c.password);
        const auto page = Draw(*core, c.page);
        ASSERT_NE(page, Draw(*core, c.other)) << c.what << ": the pages look different";
        {
            const auto held = core->Acquire();
            EXPECT_TRUE(held.IsFirst()) << c.what;
            EXPECT_EQ(Draw(*core, c.page), page) << c.what;
        }
        EXPECT_EQ(core->Openings(), 2u) << c.what;
        EXPECT_EQ(Draw(*core, c.page), page) << c.what;
    }
}

TEST_F(DocumentCoreTest, AFileReplacedSinceItOpenedIsDrawnFromItsFirstOpeningAlone) {
    const auto path = files_.Document("a.pdf", {{612, 792}, {612, 792}});
    const auto core = DocumentCore::Open(path.string(), "");
    const auto page = Draw(*core, 1);
    std::filesystem::rename(files_.Document("b.pdf", {{400, 300}, {300, 400}, {}}), path);

    Pixels drawn;
    std::thread other;
    {
        const auto held = core->Acquire();
        other = std::thread([&] { drawn = Draw(*core, 1); });
        // The render finds the only opening busy and the file another: it waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (core->MayOpenAgain() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(core->MayOpenAgain());
    }
    other.join();
    EXPECT_EQ(core->Openings(), 1u);
    EXPECT_EQ(drawn, page);
}

} // namespace
