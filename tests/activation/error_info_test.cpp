/*
 * Checks that recorded error information is handed out once, can be put back, and stays with the
 * thread that recorded it.
 */
#include "platform/error_info.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform;

TEST(ErrorInfo, IsTakenOnceAndCanBeRestored) {
    OriginateError(hr::class_not_available, u"Vellum.Missing");
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, (ErrorInfo{hr::class_not_available, u"Vellum.Missing"}));
    EXPECT_FALSE(GetErrorInfo());

    SetErrorInfo(info);
    EXPECT_EQ(GetErrorInfo(), info);
}

TEST(ErrorInfo, BelongsToTheThreadThatRecordedIt) {
    OriginateError(hr::fail, u"here");
    // The join lets the other thread finish looking before the record is taken here.
    std::thread([] { EXPECT_FALSE(GetErrorInfo()); }).join();
    EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::fail, u"here"}));
}
