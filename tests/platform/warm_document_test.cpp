// The document looked at on start: kept for the load of the same file, let go of by any
// other, and leaving nothing open once it is let go of.

#include "pdf/warm_start.h"
#include "pdf_fixtures.h"
#include "platform/hresult.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using platform::pdf::detail::WarmDocument;

namespace {

// How many of this process's open files are `path`.
int OpenCopies(std::filesystem::path const& path) {
    int copies = 0;
    for (auto const& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (std::filesystem::read_symlink(fd.path(), gone) == path) {
            ++copies;
        }
    }
    return copies;
}

// The warm document's jobs end on the worker pool: wait until its file is closed.
bool ClosedSoon(std::filesystem::path const& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (OpenCopies(path) > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class WarmDocumentTest : public testing::Test {
protected:
    ~WarmDocumentTest() override { WarmDocument::Drop(); }
    fixtures::PdfFixtures files_;
    std::filesystem::path document_ =
        files_.Document("warm.pdf", std::vector<fixtures::PageShape>(5));
};

} // namespace

TEST_F(WarmDocumentTest, TheLoadOfTheSameFileKeepsItsLook) {
    WarmDocument::Begin(document_.string());
    ASSERT_TRUE(WarmDocument::Waiting());
    const auto warm = WarmDocument::Take(document_.string(), "");
    ASSERT_NE(warm, nullptr);
    const auto look = WarmDocument::TakeLook(document_.string(), "");
    ASSERT_EQ(look, warm);
    uint32_t claimed = 0;
    const auto first = look->Look(claimed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(claimed, 5u);
    EXPECT_EQ(first->PageCount(), 1u);
    EXPECT_GT(OpenCopies(document_), 0) << "the open look holds its file";
    EXPECT_FALSE(WarmDocument::Waiting());
    EXPECT_EQ(WarmDocument::TakeLook(document_.string(), ""), nullptr) << "taken once";
}

// A load whose walk ends before its look is asked for does not keep the look.
TEST_F(WarmDocumentTest, ALookNotAskedForByTheWalksEndIsLetGo) {
    WarmDocument::Begin(document_.string());
    const auto warm = WarmDocument::Take(document_.string(), "");
    ASSERT_NE(warm, nullptr);
    WarmDocument::Walked(*warm);
    EXPECT_FALSE(WarmDocument::Waiting());
    EXPECT_EQ(WarmDocument::TakeLook(document_.string(), ""), nullptr);
}

// Whatever else comes first, the warm document is let go of and its file closed.
TEST_F(WarmDocumentTest, AnyOtherLoadLetsItGoAndLeavesNothingOpen) {
    const auto other = files_.Document("other.pdf", {{}});
    const struct {
        const char* what;
        std::function<void()> instead;
    } cases[] = {
        {"another file", [&] { EXPECT_EQ(WarmDocument::Take(other.string(), ""), nullptr); }},
        {"a password", [&] { EXPECT_EQ(WarmDocument::Take(document_.string(), "pw"), nullptr); }},
        {"no viewer at all", [] { WarmDocument::Drop(); }},
        {"the file replaced",
         [&] {
             std::filesystem::copy_file(other, document_,
                                        std::filesystem::copy_options::overwrite_existing);
             EXPECT_EQ(WarmDocument::Take(document_.string(), ""), nullptr);
         }},
    };
    for (auto const& c : cases) {
        WarmDocument::Begin(document_.string());
        ASSERT_TRUE(WarmDocument::Waiting()) << c.what;
        c.instead();
        EXPECT_FALSE(WarmDocument::Waiting()) << c.what;
        EXPECT_EQ(WarmDocument::TakeLook(document_.string(), ""), nullptr) << c.what;
        EXPECT_TRUE(ClosedSoon(document_)) << c.what;
        EXPECT_EQ(WarmDocument::Take(document_.string(), ""), nullptr) << c.what;
    }
}

TEST_F(WarmDocumentTest, NothingIsWarmForAFileThatIsNotThere) {
    WarmDocument::Begin((files_.Dir() / "missing.pdf").string());
    EXPECT_FALSE(WarmDocument::Waiting());
    WarmDocument::Begin(files_.Dir().string());
    EXPECT_FALSE(WarmDocument::Waiting()) << "a folder";
}

// A file that is no PDF has no first page to look at; the load's own walk says why.
TEST_F(WarmDocumentTest, AFileThatIsNoPdfHasNoLook) {
    const auto garbage = files_.NotAPdf("not.pdf");
    WarmDocument::Begin(garbage.string());
    const auto warm = WarmDocument::Take(garbage.string(), "");
    ASSERT_NE(warm, nullptr);
    uint32_t claimed = 0;
    EXPECT_EQ(warm->Look(claimed), nullptr);
}
