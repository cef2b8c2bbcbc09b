// The set of touching pairs the contact pass keeps from one step to the next.
#define AXESTORM_PLATFORM_INTERNALS
#include "platform/physics/internal/pair_set.hpp"

#include <gtest/gtest.h>

namespace {

using platform::physics::detail::PairSet;

TEST(PairSet, KeysIgnoreOrderAndKeepPairsApart) {
    EXPECT_EQ(PairSet::key(3, 7), PairSet::key(7, 3));
    EXPECT_NE(PairSet::key(1, 2), PairSet::key(2, 3));
    // These ids need more than 16 bits. If a key kept only the low 16 bits of each, the pairs
    // would become (1, 0) and (0, 1) and count as the same.
    EXPECT_NE(PairSet::key(1, 0x10000), PairSet::key(0x10000, 0x10001));
}

TEST(PairSet, HoldsEveryPairThroughGrowingClearingAndShrinking) {
    PairSet set;
    EXPECT_FALSE(set.contains(PairSet::key(1, 2))) << "empty";
    // One body touching a thousand others, then a quieter step, then the crowd again.
    for (int round = 0; round < 3; ++round) {
        // The same set holds 1000 pairs, then 20, then 1000 again, so it is reused after clear at
        // very different sizes.
        const std::uint32_t count = round == 1 ? 20 : 1000;
        for (std::uint32_t other = 2; other < 2 + count; ++other) {
            EXPECT_TRUE(set.insert(PairSet::key(1, other)));
            EXPECT_FALSE(set.insert(PairSet::key(other, 1))) << "already there";
        }
        EXPECT_EQ(set.size(), count);
        for (std::uint32_t other = 2; other < 2 + count; ++other) ASSERT_TRUE(set.contains(PairSet::key(1, other)));
        // One past the last id inserted. In the quiet round this is id 22, which the first round
        // did insert, so an entry that survived clear would show up here.
        EXPECT_FALSE(set.contains(PairSet::key(1, 2 + count)));
        EXPECT_FALSE(set.contains(PairSet::key(2, 3)));
        set.clear();
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.contains(PairSet::key(1, 2)));
    }
}

// Both sides are checked, since a swap that only copied one way would leave the old pair behind.
TEST(PairSet, SwapTradesContents) {
    PairSet last, now;
    last.insert(PairSet::key(1, 2));
    now.insert(PairSet::key(3, 4));
    last.swap(now);
    EXPECT_TRUE(last.contains(PairSet::key(3, 4)));
    EXPECT_FALSE(last.contains(PairSet::key(1, 2)));
    EXPECT_TRUE(now.contains(PairSet::key(1, 2)));
}

}  // namespace
