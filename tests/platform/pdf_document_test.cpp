/*
 * Opens PDF files written by the fixtures and checks the page counts, page sizes, log output and
 * errors that come back. Open finds the file and then loads it as one asynchronous operation,
 * which Await drives to its result and AwaitFailure to its error, both using the test's
 * dispatcher. The failing loads are mostly rows of a parameter table, each naming a file, a
 * password and the error expected for them.
 */
#include "await_operation.h"
#include "many_pages.h"
#include "pdf_fixtures.h"
#include "platform/pdf/pdf_document.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace platform;
using platform::pdf::PdfDocument;
using platform::storage::StorageFile;
using testing_support::Await;
using testing_support::AwaitFailure;

namespace {

// The parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the coroutine suspends. An error from either step comes out of the returned
// operation.
IAsyncOperation<std::shared_ptr<PdfDocument>> Open(std::filesystem::path path, hstring password) {
    auto file = co_await StorageFile::GetFileFromPathAsync(to_hstring(path.string()));
    co_return co_await PdfDocument::LoadFromFileWithPasswordAsync(file, password);
}

class PdfDocumentTest : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so no test sees another's dispatcher.
    Dispatcher ui_;
    fixtures::PdfFixtures files_;
};

TEST_F(PdfDocumentTest, PagesReportTheirVisibleSizeFromThePageDictionary) {
    using fixtures::PageShape;
    const auto path = files_.Document(
        "mixed.pdf", {PageShape{612, 792}, PageShape{612.9f, 792.5f}, PageShape{595, 842},
                      PageShape{612, 792, 90}, PageShape{595, 842, 0, {{10, 20, 310, 420}}},
                      PageShape{400, 300, 0, {}, true}, PageShape{400, 300, 270, {}, true}});
    const auto document = Await(ui_, Open(path, u""));
    ASSERT_EQ(document->PageCount(), 7u);
    // Rotation by 90 or 270 degrees swaps the sides: 612 by 792 becomes 792 by 612. A box narrows
    // the page to its own extent: {10, 20, 310, 420} leaves 310 - 10 = 300 by 420 - 20 = 400,
    // whatever the 595 by 842 around it. Fractions are kept, not rounded.
    const ui::Size expected[] = {{612, 792}, {612.9f, 792.5f}, {595, 842}, {792, 612},
                                 {300, 400}, {400, 300},       {300, 400}};
    for (uint32_t i = 0; i < 7; ++i) {
        const auto page = document->GetPage(i);
        EXPECT_EQ(page->Index(), i);
        EXPECT_EQ(page->Size(), expected[i]) << "page " << i;
    }
}

// The walk of a long tree lets go of the pages' dictionaries as it goes, but not of the
// nodes whose /Count it corrected: the engine finds pages through those counts, and would
// find other pages with the counts the file gives.
TEST_F(PdfDocumentTest, PagesOfALongTreeWithWrongCountsRenderAfterTheWalk) {
    const auto path = files_.Dir() / "long.pdf";
    fixtures::WriteManyPages(path, 40'000, true);
    const auto document = Await(ui_, Open(path, u""));
    ASSERT_EQ(document->PageCount(), 40'000u);
    // Samples both ends and the middle of the tree; the last valid index is 39'999.
    for (uint32_t index : {0u, 1u, 20'000u, 39'999u}) {
        const auto page = document->GetPage(index);
        EXPECT_EQ(page->Size(), (ui::Size{612, 792})) << "page " << index;
        pdf::PdfPageRenderOptions options;
        // About a tenth of the page's 612 by 792, which keeps each render small while still making
        // the engine find and draw the page.
        options.DestinationWidth = 61;
        options.DestinationHeight = 79;
        const auto stream = std::make_shared<storage::InMemoryRandomAccessStream>();
        EXPECT_NO_THROW(Await(ui_, page->RenderToStreamAsync(stream, options))) << "page " << index;
        EXPECT_GT(stream->Size(), 0u) << "page " << index;
    }
}

TEST_F(PdfDocumentTest, GetPagePastTheLastPageFails) {
    const auto document = Await(ui_, Open(files_.Document("two.pdf", {{}, {}}), u""));
    try {
        // Two pages have indexes 0 and 1, so 2 is the first one out of range.
        document->GetPage(2);
        // Reached only if GetPage returned normally: FAIL() records the failure and leaves the
        // test, so it cannot end up in the catch below.
        FAIL();
    } catch (hresult_error const& error) {
        EXPECT_EQ(error.code(), hr::bounds);
        EXPECT_EQ(error.message(), u"Page index 2 is past the last page of a document of 2 pages.");
    }
}

TEST_F(PdfDocumentTest, DocumentWithoutPagesOpensEmpty) {
    const auto document = Await(ui_, Open(files_.Empty("empty.pdf"), u""));
    // Having no pages is not an error when opening; the failure comes only when a page is asked
    // for.
    EXPECT_EQ(document->PageCount(), 0u);
    EXPECT_THROW(document->GetPage(0), hresult_error);
}

TEST_F(PdfDocumentTest, EncryptedDocumentOpensWithItsUserPassword) {
    const auto path = files_.Document("locked.pdf", {{}, {}, {}}, "secret");
    const auto document = Await(ui_, Open(path, u"secret"));
    EXPECT_EQ(document->PageCount(), 3u);
    // A PageShape left at its defaults is a 612 by 792 page.
    EXPECT_EQ(document->GetPage(2)->Size(), (ui::Size{612, 792}));
}

TEST_F(PdfDocumentTest, PasswordIsIgnoredWhenNoneIsNeeded) {
    EXPECT_EQ(Await(ui_, Open(files_.Document("open.pdf", {{}}), u"anything"))->PageCount(), 1u);
}

TEST_F(PdfDocumentTest, TheEnginesWarningsGoToTheLog) {
    // Without the end of the file (its cross-reference table and trailer), the engine
    // rebuilds the table from the objects it finds, and warns that it does.
    const auto whole = files_.Document("whole.pdf", {{}, {}});
    const auto damaged =
        files_.Truncated("damaged.pdf", whole, std::filesystem::file_size(whole) - 100);
    // The capture spans the opening alone, so the log examined below holds what was written while
    // the damaged file was loaded.
    testing::internal::CaptureStderr();
    const auto document = Await(ui_, Open(damaged, u""));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(document->PageCount(), 2u);
    // Only the prefix is fixed here, as the words after it come from the engine. The whole log is
    // printed if the prefix is missing.
    EXPECT_NE(log.find("warn: mupdf: "), std::string::npos) << log;
}

// One failing load: how to make the file, the password to try, and the code and opening words of
// the resulting error.
struct LoadFailure {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture. It is called inside
    // the test, because the fixtures that write the file do not exist while the table is built.
    std::filesystem::path (*file)(fixtures::PdfFixtures const&);
    hstring password;
    hresult code;
    hstring messageStart;
};

// gtest finds this overload through the argument's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(LoadFailure const& c, std::ostream* out) {
    *out << c.name;
}

class PdfDocumentLoad : public testing::TestWithParam<LoadFailure> {};

TEST_P(PdfDocumentLoad, FailsWithTheCodeTheViewerClassifies) {
    // Local objects, as this suite derives from TestWithParam and not from PdfDocumentTest.
    Dispatcher ui;
    fixtures::PdfFixtures files;
    const auto error = AwaitFailure(ui, Open(GetParam().file(files), GetParam().password));
    EXPECT_EQ(error.code(), GetParam().code);
    // A prefix is enough, because a message may end with details about the particular file.
    EXPECT_TRUE(error.message().starts_with(GetParam().messageStart)) << to_string(error.message());
}

const hstring wrongPasswordText = standard_message(hr::wrong_password);
const hstring notAPdfText = u"The file is not a readable PDF document: ";

// "Secret" differs from "secret" only in case and must be refused, with the same code and text as
// no password at all. The final lambda turns each row's name into part of the test's name, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfDocumentLoad,
    testing::Values(LoadFailure{"MissingPassword",
                                [](auto& f) { return f.Document("locked.pdf", {{}}, "secret"); },
                                u"", hr::wrong_password, wrongPasswordText},
                    LoadFailure{"WrongPassword",
                                [](auto& f) { return f.Document("locked.pdf", {{}}, "secret"); },
                                u"Secret", hr::wrong_password, wrongPasswordText},
                    LoadFailure{"NotAPdf", [](auto& f) { return f.NotAPdf("text.pdf"); }, u"",
                                hr::fail, notAPdfText},
                    LoadFailure{"BrokenPageTree",
                                [](auto& f) { return f.BrokenPageTree("broken.pdf"); }, u"",
                                hr::fail, notAPdfText + u"non-page object in page tree"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(PdfDocumentTest, FileRemovedAfterItWasFoundFailsWithTheFileSystemsCode) {
    const auto path = files_.Document("gone.pdf", {{}});
    const auto file = Await(ui_, StorageFile::GetFileFromPathAsync(to_hstring(path.string())));
    // Removed between finding and loading, so that the load is the step that fails. Its error must
    // keep the file system's code and not become the hr::fail of an unreadable PDF.
    std::filesystem::remove(path);
    const auto error = AwaitFailure(ui_, PdfDocument::LoadFromFileWithPasswordAsync(file, u""));
    EXPECT_EQ(error.code(), hr::file_not_found);
}

} // namespace
