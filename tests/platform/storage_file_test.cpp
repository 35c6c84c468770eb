/*
 * Checks how files are opened by path and by application URI, and which error codes and texts come
 * out on failure. FileSystemError turns an errno and the path concerned into a system code; the
 * StorageFile tests then expect the same codes from real files in a temporary folder. The
 * asynchronous calls are waited for with Await or AwaitFailure, which take the test's Dispatcher.
 * The URI tests also swap the package folder, a setting outside the fixture that has to be put
 * back after each test.
 */
#include "await_operation.h"
#include "platform/app/package.h"
#include "platform/storage/file_system_error.h"
#include "platform/storage/storage_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace platform;
using platform::foundation::Uri;
using platform::storage::FileSystemError;
using platform::storage::StorageFile;
using testing_support::Await;
using testing_support::AwaitFailure;

namespace {

namespace fs = std::filesystem;

// Owns a fresh folder and deletes it with all its content on destruction, so paths taken from it
// are good only while it lives.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "storage-file-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's writable
        // buffer, and the pattern holds the real name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    fs::path const& Path() const { return path_; }
    fs::path File(std::string const& relative) const {
        const auto file = path_ / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its path is returned.
        std::ofstream(file) << "content";
        return file;
    }

private:
    fs::path path_;
};

hstring H(fs::path const& path) {
    return to_hstring(path.string());
}

struct ErrnoCase {
    int error;
    hresult code;
};

class FileSystemErrorMaps : public testing::TestWithParam<ErrnoCase> {};

TEST_P(FileSystemErrorMaps, ErrnoToTheSystemsCodeAndText) {
    const auto error = FileSystemError(GetParam().error, "/");
    EXPECT_EQ(error.code(), GetParam().code);
    EXPECT_EQ(error.message(), standard_message(GetParam().code));
}

// Several errno values may share one code: EACCES and EPERM both mean access denied.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSystemErrorMaps,
    testing::Values(ErrnoCase{ENOTDIR, hr::path_not_found}, ErrnoCase{EACCES, hr::access_denied},
                    ErrnoCase{EPERM, hr::access_denied}, ErrnoCase{EISDIR, hr::invalid_parameter},
                    ErrnoCase{ENAMETOOLONG, hr::filename_too_long},
                    ErrnoCase{ELOOP, hr::cant_resolve_filename},
                    ErrnoCase{EMFILE, hr::too_many_open_files},
                    ErrnoCase{ETXTBSY, hr::sharing_violation}, ErrnoCase{ENOMEM, hr::out_of_memory},
                    ErrnoCase{EIO, hr::io_device}));

// ENOENT alone does not say what is missing, so the path decides. With the parent folder present
// the file is missing; with "none" absent as well, the path is.
TEST(FileSystemError, MissingFileAndMissingFolderDiffer) {
    TempFolder temp;
    EXPECT_EQ(FileSystemError(ENOENT, (temp.Path() / "none.pdf").string()).code(),
              hr::file_not_found);
    EXPECT_EQ(FileSystemError(ENOENT, (temp.Path() / "none" / "none.pdf").string()).code(),
              hr::path_not_found);
    EXPECT_EQ(FileSystemError(ENOENT, "/").message(),
              u"The system cannot find the file specified.");
}

TEST(FileSystemError, UnknownErrnoKeepsTheLibrarysText) {
    // EXDEV maps to no specific code, so the general failure code comes with the C library's own
    // text. The wording expected below is that of glibc.
    const auto error = FileSystemError(EXDEV, "/");
    EXPECT_EQ(error.code(), hr::fail);
    EXPECT_EQ(error.message(), u"Invalid cross-device link");
}

TEST(StorageFile, OpensAnExistingFileOnTheWorkerPool) {
    Dispatcher ui;
    TempFolder temp;
    const auto path = temp.File("doc.pdf");
    auto operation = StorageFile::GetFileFromPathAsync(H(path));
    // Read before anything waits on the operation, so the caller must still see it as running.
    EXPECT_EQ(operation.Status(), AsyncStatus::Started);
    EXPECT_EQ(Await(ui, operation)->Path(), H(path));
}

TEST(StorageFile, AcceptsBackslashesAsSeparators) {
    Dispatcher ui;
    TempFolder temp;
    const auto path = temp.File("sub/doc.pdf");
    hstring windowsStyle = H(path);
    // Only the request uses backslashes; the opened file is expected to report its path with
    // forward slashes.
    std::replace(windowsStyle.begin(), windowsStyle.end(), u'/', u'\\');
    EXPECT_EQ(Await(ui, StorageFile::GetFileFromPathAsync(windowsStyle))->Path(), H(path));
}

struct PathFailure {
    const char* name;
    // A function rather than a string, because the parameters are built before the test's
    // temporary folder exists.
    std::function<hstring(TempFolder const&)> path;
    hresult code;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(PathFailure const& c, std::ostream* out) {
    *out << c.name;
}

class StorageFileFromPath : public testing::TestWithParam<PathFailure> {};

TEST_P(StorageFileFromPath, FailsWithTheFileSystemsCode) {
    Dispatcher ui;
    TempFolder temp;
    const auto error = AwaitFailure(ui, StorageFile::GetFileFromPathAsync(GetParam().path(temp)));
    EXPECT_EQ(error.code(), GetParam().code);
    EXPECT_EQ(error.message(), standard_message(GetParam().code));
}

// Two rows are less plain than their names. FileUsedAsFolder first creates doc.pdf and then asks
// for x.pdf beneath it, which is a path error and not a missing file. NameTooLong builds a
// 304-character name, above the usual limit of 255 bytes. The last argument names each test after
// its row, so the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageFileFromPath,
    testing::Values(
        PathFailure{"MissingFile", [](auto& t) { return H(t.Path() / "none.pdf"); },
                    hr::file_not_found},
        PathFailure{"MissingFolder", [](auto& t) { return H(t.Path() / "none" / "doc.pdf"); },
                    hr::path_not_found},
        PathFailure{"FileUsedAsFolder", [](auto& t) { return H(t.File("doc.pdf") / "x.pdf"); },
                    hr::path_not_found},
        PathFailure{"Folder", [](auto& t) { return H(t.Path()); }, hr::invalid_parameter},
        PathFailure{"Relative", [](auto&) { return hstring(u"doc.pdf"); }, hr::invalid_parameter},
        PathFailure{"RelativeWithBackslashes", [](auto&) { return hstring(u"sub\\doc.pdf"); },
                    hr::invalid_parameter},
        PathFailure{"Empty", [](auto&) { return hstring(); }, hr::invalid_parameter},
        PathFailure{"NameTooLong",
                    [](auto& t) { return H(t.Path() / (std::string(300, 'n') + ".pdf")); },
                    hr::filename_too_long}),
    [](auto const& info) { return std::string(info.param.name); });

// Lays out a package folder with two files, a file beside it, and a link inside the package that
// points to the outside file.
class ApplicationUri : public testing::Test {
protected:
    void SetUp() override {
        // Must be read before SetPackageFolder below replaces it, since TearDown restores this
        // value for later tests.
        previous_ = app::PackageFolder();
        package_ = temp_.Path() / "package";
        temp_.File("package/doc.pdf");
        temp_.File("package/sub/inner.pdf");
        outside_ = temp_.File("outside.pdf");
        fs::create_symlink(outside_, package_ / "link.pdf");
        app::SetPackageFolder(package_);
    }
    void TearDown() override { app::SetPackageFolder(previous_); }

    Dispatcher ui_;
    TempFolder temp_;
    fs::path previous_;
    fs::path package_;
    fs::path outside_;
};

TEST_F(ApplicationUri, ResolvesInsideThePackageFolder) {
    EXPECT_EQ(
        Await(ui_, StorageFile::GetFileFromApplicationUriAsync(Uri(u"ms-appx:///doc.pdf")))->Path(),
        H(package_ / "doc.pdf"));
    EXPECT_EQ(
        Await(ui_, StorageFile::GetFileFromApplicationUriAsync(Uri(u"ms-appx:///sub/inner.pdf")))
            ->Path(),
        H(package_ / "sub" / "inner.pdf"));
}

// The target outside.pdf exists, so a path that got out would open it instead of failing. The
// texts climb with plain dots, with dots after a real subfolder, with %2E for a dot and %2F for a
// slash, and with a backslash. The last has no dots to climb with and leaves through the symbolic
// link, so checking the text alone would not catch it.
TEST_F(ApplicationUri, RefusesEveryWayOutOfThePackage) {
    for (const char16_t* text :
         {u"ms-appx:///../outside.pdf", u"ms-appx:///sub/../../outside.pdf",
          u"ms-appx:///%2E%2E/outside.pdf", u"ms-appx:///%2e%2e%2Foutside.pdf",
          u"ms-appx:///sub%2F..%2F..%2Foutside.pdf", u"ms-appx:///..\\outside.pdf",
          u"ms-appx:///link.pdf"}) {
        const Uri uri(text);
        const auto error = AwaitFailure(ui_, StorageFile::GetFileFromApplicationUriAsync(uri));
        EXPECT_EQ(error.code(), hr::invalid_parameter) << to_string(text);
        // The message quotes the URI as the Uri class renders it, which need not match the text
        // passed in.
        EXPECT_EQ(error.message(), u"The URI '" + uri.AbsoluteUri() +
                                       u"' names no file inside the application package.");
    }
}

// A file absent inside the package keeps the ordinary code, unlike a path that leaves the package.
TEST_F(ApplicationUri, MissingFileIsNotFound) {
    const auto error = AwaitFailure(
        ui_, StorageFile::GetFileFromApplicationUriAsync(Uri(u"ms-appx:///missing.pdf")));
    EXPECT_EQ(error.code(), hr::file_not_found);
}

TEST_F(ApplicationUri, OtherSchemesFail) {
    // The last entry has the ms-appx scheme but names a host, "other", where the accepted URIs
    // leave it empty.
    for (const char16_t* text : {u"file:///tmp/doc.pdf", u"https://example.com/doc.pdf",
                                 u"ms-appdata:///local/doc.pdf", u"ms-appx://other/doc.pdf"}) {
        const auto error =
            AwaitFailure(ui_, StorageFile::GetFileFromApplicationUriAsync(Uri(text)));
        EXPECT_EQ(error.code(), hr::invalid_parameter) << to_string(text);
    }
}

} // namespace
