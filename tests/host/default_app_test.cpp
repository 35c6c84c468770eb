// The application's own script: a toolbar over the viewer, laid out by flexbox, whose
// buttons page and zoom through the viewer.

#include "AppFolder.h"
#include "RunProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace host_test;
using testing::HasSubstr;

namespace {

class DefaultAppTest : public testing::Test {
protected:
    DefaultAppTest() {
        EXPECT_EQ(RunProgram((BuiltAppFolder() / "sample-pdf").string(), {Doc(), "12"}).status, 0);
    }
    std::string Doc() const { return (app.Path() / "sample.pdf").string(); }

    AppFolder app;
};

TEST_F(DefaultAppTest, TheToolbarSitsAboveTheViewerAndItsButtonsDriveIt) {
    const auto run = RunProgram(app.Program(), {"--automation", "-", "--", Doc()},
                                "wait-script onChange {\"message\":\"loadComplete\n"
                                "find Document\nfind Next page\nfind Previous page\n"
                                // The centre of "Next page", as the line above prints it.
                                "tap 981 22\nwait-event pageChanged|2\n"
                                "wait-script onChange {\"message\":\"pageChanged|2\n"
                                "tap 1170 22\nwait-event scale|1.25\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found Document at 0 44 1280 756\n"));
    EXPECT_THAT(run.out, HasSubstr("found Next page at 966 7 31 30\n"));
    EXPECT_THAT(run.out, HasSubstr("script onPress"));
}

TEST_F(DefaultAppTest, ALoadErrorIsShownInTheWindow) {
    const auto missing = (app.Path() / "missing.pdf").string();
    const auto run = RunProgram(app.Program(), {"--automation", "-", "--", missing},
                                "wait-script onChange {\"message\":\"error|\nfind Error\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found Error at 16 60 "));
}

} // namespace
