// Generational slots: the wrap rule and stale keys after reuse.
#include "engine/core/slot_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(SlotPool, GenerationsCountUpAndWrapPastZeroToOne) {
    struct Case {
        std::uint32_t from, to;
    };
    for (const Case& c : {Case{1, 2}, Case{41, 42}, Case{0xFFFFFFFEu, 0xFFFFFFFFu}, Case{0xFFFFFFFFu, 1}})
        EXPECT_EQ(eng::nextSlotGeneration(c.from), c.to) << c.from;
}

TEST(SlotPool, AKeyToAReusedSlotReadsAsNone) {
    eng::SlotPool<std::unique_ptr<std::string>> pool;
    const eng::SlotKey first = pool.insert(std::make_unique<std::string>("first"));
    ASSERT_NE(pool.find(first), nullptr);

    std::optional<std::unique_ptr<std::string>> released = pool.release(first.index);
    ASSERT_TRUE(released.has_value());
    EXPECT_EQ(**released, "first");  // handed back, not destroyed under the caller
    EXPECT_EQ(pool.find(first), nullptr);
    EXPECT_FALSE(pool.release(first.index).has_value());  // a second release changes nothing

    const eng::SlotKey second = pool.insert(std::make_unique<std::string>("second"));
    EXPECT_EQ(second.index, first.index);  // last freed, first reused
    EXPECT_NE(second.generation, first.generation);
    EXPECT_EQ(pool.find(first), nullptr);
    ASSERT_NE(pool.find(second), nullptr);
    EXPECT_EQ(**pool.find(second), "second");
    EXPECT_EQ(pool.find(eng::SlotKey{}), nullptr);  // the all-zero key is none
    EXPECT_EQ(pool.liveCount(), 1u);
}

TEST(SlotPool, ACappedPoolRefusesWhenFullAndTakesBackReleasedSlots) {
    eng::SlotPool<int> pool(2);
    const eng::SlotKey a = pool.insert(1);
    const eng::SlotKey b = pool.insert(2);
    EXPECT_TRUE(a && b);
    EXPECT_EQ(pool.freeCount(), 0u);
    EXPECT_FALSE(pool.insert(3));
    pool.release(a.index);
    EXPECT_EQ(pool.freeCount(), 1u);
    const eng::SlotKey c = pool.insert(3);
    EXPECT_EQ(c.index, a.index);
    EXPECT_EQ(*pool.find(c), 3);
    EXPECT_EQ(*pool.find(b), 2);

    eng::SlotPool<int> none(0);
    EXPECT_FALSE(none.insert(1));  // a cap of zero is a cap, not "no cap"
}

}  // namespace
