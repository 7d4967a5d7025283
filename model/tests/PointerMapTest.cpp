#include "model/PointerMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lumo {
namespace {

// Keys as a save meets them: addresses close together (here one byte apart, the densest
// there can be) and records spread over the heap, many more than the first array holds.
TEST(PointerMapTest, KeepsEveryValueThroughGrowth) {
    for (std::size_t count : {1u, 31u, 32u, 33u, 100000u}) {
        std::vector<char> dense(count);
        std::vector<std::unique_ptr<int>> spread;
        PointerMap<std::uint32_t> map;
        for (std::size_t i = 0; i < count; ++i) {
            spread.push_back(std::make_unique<int>());
            EXPECT_TRUE(map.insert(&dense[i], static_cast<std::uint32_t>(2 * i)).second);
            EXPECT_TRUE(map.insert(spread[i].get(), static_cast<std::uint32_t>(2 * i + 1)).second);
        }
        ASSERT_EQ(map.size(), 2 * count);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(map.find(&dense[i])) << count << " " << i;
            EXPECT_EQ(*map.find(&dense[i]), 2 * i);
            EXPECT_EQ(*map.find(spread[i].get()), 2 * i + 1);
        }
        // A second insertion keeps the first value and hands it back to be changed.
        auto [value, inserted] = map.insert(&dense[0], 999);
        EXPECT_FALSE(inserted);
        EXPECT_EQ(*value, 0u);
        *value = 7;
        EXPECT_EQ(*map.find(&dense[0]), 7u);
        int absent = 0;
        EXPECT_EQ(map.find(&absent), nullptr);
        map.clear();
        EXPECT_EQ(map.find(&dense[0]), nullptr);
        EXPECT_EQ(map.size(), 0u);
    }
}

TEST(PointerMapTest, EmptyAndReserved) {
    PointerMap<int> map;
    int a = 0;
    EXPECT_EQ(map.find(&a), nullptr);
    map.reserve(1000);
    EXPECT_EQ(map.find(&a), nullptr);
    EXPECT_TRUE(map.insert(&a, 5).second);
    EXPECT_EQ(*map.find(&a), 5);
}

}  // namespace
}  // namespace lumo
