/*
 * Checks that a two-page cache grants each page's read once, evicts by distance rather than age,
 * and lets an abandoned read start again.
 */
#include "PageCache.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PageCache, EachPageIsReadOnceAndTheFarthestGoesWhenFull) {
    Vellum::PageCache<std::string> cache(2);
    EXPECT_TRUE(cache.StartReading(3));
    EXPECT_FALSE(cache.StartReading(3)) << "being read already";
    cache.Keep(3, "three", 3);
    EXPECT_FALSE(cache.StartReading(3)) << "kept";
    EXPECT_EQ(*cache.Find(3), "three");

    ASSERT_TRUE(cache.StartReading(10));
    cache.Keep(10, "ten", 10);
    ASSERT_TRUE(cache.StartReading(4));
    cache.Keep(4, "four", 4); // full: 10 is the farthest from 4
    // Page 3 is older but one page from 4, against six for 10, so it stays.
    EXPECT_EQ(cache.Find(10), nullptr);
    EXPECT_EQ(*cache.Find(3), "three");
    EXPECT_EQ(*cache.Find(4), "four");

    // A read may start while two pages are kept.
    ASSERT_TRUE(cache.StartReading(7));
    cache.Abandon(7);
    EXPECT_EQ(cache.Find(7), nullptr);
    EXPECT_TRUE(cache.StartReading(7)) << "abandoned: read again when asked";

    cache.Clear();
    EXPECT_EQ(cache.Find(3), nullptr);
}

} // namespace
