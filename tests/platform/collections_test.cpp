/*
 * Checks a list read by position and a map that keeps its entries in the order they were inserted.
 * Both report a position out of range, and the map a missing key, as an hresult_error with the
 * bounds code, which the tests check through one shared helper.
 */
#include "platform/collections.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Runs `read` and expects the bounds code. An exception of another type is not caught here and
// fails the calling test.
template <class F>
void ExpectBoundsFailure(F&& read) {
    try {
        read();
        ADD_FAILURE() << "no failure";
    } catch (hresult_error const& e) {
        EXPECT_EQ(e.code(), hr::bounds);
    }
}

} // namespace

TEST(VectorView, ReadsItemsByPosition) {
    const VectorView<std::string> view({"a", "b", "a"});
    EXPECT_EQ(view.Size(), 3u);
    EXPECT_EQ(view.GetAt(1), "b");
    // 99 is no position in the list, so the 0 below was written by IndexOf. Of the two matches, at
    // 0 and 2, it reports the first.
    uint32_t index = 99;
    ASSERT_TRUE(view.IndexOf("a", index));
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(view.IndexOf("c", index));
    EXPECT_EQ(index, 0u);
    std::vector<std::string> items;
    for (auto const& item : view) {
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(VectorView, OutOfRangeFailsWithBounds) {
    const VectorView<int> empty;
    EXPECT_EQ(empty.begin(), empty.end());
    ExpectBoundsFailure([&] { empty.GetAt(0); });
}

TEST(MapView, IteratesInInsertionOrder) {
    MapView<std::string, int> map{{"path", 2}, {"page", 1}, {"background", 5}};
    // Insert returns whether it replaced an entry: false for a new key, true for one already
    // there.
    EXPECT_FALSE(map.Insert("after", 0));
    // Replacing keeps the entry where it was declared.
    EXPECT_TRUE(map.Insert("path", 3));
    std::vector<std::pair<std::string, int>> entries;
    for (auto const& entry : map) {
        entries.push_back(entry);
    }
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{
                           {"path", 3}, {"page", 1}, {"background", 5}, {"after", 0}}));
    EXPECT_EQ(map.Size(), 4u);
}

TEST(MapView, LooksUpByKey) {
    const MapView<std::string, int> map{{"a", 1}, {"b", 2}};
    EXPECT_TRUE(map.HasKey("b"));
    EXPECT_EQ(map.Lookup("b"), 2);
    EXPECT_FALSE(map.HasKey("c"));
    ExpectBoundsFailure([&] { map.Lookup("c"); });
    // Position 2 is the first one past the two entries.
    ExpectBoundsFailure([&] { map.GetAt(2); });
}
