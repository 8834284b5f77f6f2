// The stack's id cache: it grows only when full, finds what it holds, and
// lets objects go without keeping them alive.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/object/object-id-cache.h"

#include <memory>
#include <vector>

namespace
{

using namespace stacktest;

std::unique_ptr<Button> MakeButton(uint32_t id)
{
    auto t_button = std::make_unique<Button>();
    t_button->setId(id);
    return t_button;
}

TEST_F(StackFixture, CacheGrowsOnlyWhenFullAndKeepsEveryEntryFindable)
{
    TQStack t_stack;
    std::vector<std::unique_ptr<Button>> t_buttons;
    // The capacity after each add: 3 until the fourth, 7 until the eighth.
    const uint32_t t_capacities[] = {3, 3, 3, 7, 7, 7, 7, 13, 13};
    for (uint32_t i = 0; i < 9; i++)
    {
        t_buttons.push_back(MakeButton(2000 + i * 17));
        t_stack.addToIdCache(t_buttons.back().get());
        EXPECT_EQ(t_stack.getIdCache()->getCapacity(), t_capacities[i]) << i;
        EXPECT_EQ(t_stack.getIdCache()->getCount(), i + 1);
    }
    for (auto &t_button : t_buttons)
        EXPECT_EQ(t_stack.findInIdCache(t_button->getId()), t_button.get());
    // The marker keeps an object in once.
    t_stack.addToIdCache(t_buttons[0].get());
    EXPECT_EQ(t_stack.getIdCache()->getCount(), 9u);
    EXPECT_EQ(t_stack.findInIdCache(1), nullptr);

    t_stack.removeFromIdCache(t_buttons[3].get());
    EXPECT_FALSE(t_buttons[3]->isInIdCache());
    EXPECT_EQ(t_stack.findInIdCache(t_buttons[3]->getId()), nullptr);
    EXPECT_EQ(t_stack.getIdCache()->getCount(), 8u);

    // A rehash in place keeps the capacity and every live entry, and drops
    // entries whose objects are gone.
    t_buttons[5].reset();
    ASSERT_TRUE(t_stack.getIdCache()->grow(0));
    EXPECT_EQ(t_stack.getIdCache()->getCapacity(), 13u);
    EXPECT_EQ(t_stack.getIdCache()->getCount(), 7u);
    for (auto &t_button : t_buttons)
        if (t_button != nullptr && t_button.get() != t_buttons[3].get())
        {
            EXPECT_EQ(t_stack.findInIdCache(t_button->getId()), t_button.get());
        }
    // Shrinking to the count: the smallest capacity whose threshold holds 7.
    ASSERT_TRUE(t_stack.getIdCache()->grow(-1));
    EXPECT_EQ(t_stack.getIdCache()->getCapacity(), 13u);
}

TEST_F(StackFixture, DeletedObjectsLeaveOnTheNextProbeAndDeletedSlotsDoNotEndIt)
{
    TQStack t_stack;
    // Ids whose probes start at the same slot of a capacity-13 table.
    std::vector<uint32_t> t_ids;
    for (uint32_t id = 1; t_ids.size() < 3; id++)
        if (TQObjectIdCacheHash(id) % 13 == TQObjectIdCacheHash(1) % 13)
            t_ids.push_back(id);
    std::vector<std::unique_ptr<Button>> t_fill;
    for (uint32_t i = 0; i < 4; i++)
        t_fill.push_back(MakeButton(100000 + i));
    for (auto &t_button : t_fill)
        t_stack.addToIdCache(t_button.get());
    auto t_first = MakeButton(t_ids[0]);
    auto t_second = MakeButton(t_ids[1]);
    auto t_third = MakeButton(t_ids[2]);
    t_stack.addToIdCache(t_first.get());
    t_stack.addToIdCache(t_second.get());
    t_stack.addToIdCache(t_third.get());
    ASSERT_EQ(t_stack.getIdCache()->getCapacity(), 7u);
    // Grow once more so that the colliding ids share a capacity-13 probe.
    std::vector<std::unique_ptr<Button>> t_more;
    t_more.push_back(MakeButton(200000));
    t_stack.addToIdCache(t_more.back().get());
    ASSERT_EQ(t_stack.getIdCache()->getCapacity(), 13u);

    t_stack.removeFromIdCache(t_first.get());
    EXPECT_EQ(t_stack.findInIdCache(t_ids[1]), t_second.get());
    EXPECT_EQ(t_stack.findInIdCache(t_ids[2]), t_third.get());

    // A deleted object is not kept: its id finds nothing and its slot goes.
    uint32_t t_count = t_stack.getIdCache()->getCount();
    t_second.reset();
    EXPECT_EQ(t_stack.findInIdCache(t_ids[1]), nullptr);
    EXPECT_EQ(t_stack.getIdCache()->getCount(), t_count - 1);
    EXPECT_EQ(t_stack.findInIdCache(t_ids[2]), t_third.get());
}

TEST_F(StackFixture, CacheGoesWithItsStackAndClearsTheMarkers)
{
    auto t_button = MakeButton(1234);
    {
        TQStack t_stack;
        t_stack.addToIdCache(t_button.get());
        EXPECT_TRUE(t_button->isInIdCache());
    }
    EXPECT_FALSE(t_button->isInIdCache());
}

}  // namespace
