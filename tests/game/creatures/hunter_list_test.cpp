/*
 * Checks the list of hunters that a food keeps, with enough hunters to need more than one block of
 * the shared pool. SetTarget on a brain enters it in the food's list, which is read back by index.
 * The first test covers order and the reuse of entries, the second the return of blocks to the
 * pool and their reuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CreatureFixture.h"
#include "support/AllocationCounter.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// More hunters than one block of the shared pool holds.
constexpr int kHunters = 17;

class HunterListTest : public CreatureTest {
protected:
    std::vector<Creature> Hunters(const std::string& prefix, int count) {
        std::vector<Creature> out;
        for (int i = 0; i < count; ++i) out.push_back(Make(prefix + std::to_string(i)));
        return out;
    }
};

TEST_F(HunterListTest, KeepsFirstChoiceOrderAndGivesAGoneHuntersEntryToTheNext) {
    Creature prey = Make("prey");
    std::vector<Creature> hunters = Hunters("hunter", kHunters);
    for (Creature& h : hunters) h.brain->SetTarget(prey.food);
    for (Creature& h : hunters) h.brain->SetTarget(prey.food);  // once each
    const HunterList& list = prey.foodPart->Hunters();
    ASSERT_EQ(list.Size(), size_t(kHunters));
    for (int i = 0; i < kHunters; ++i) EXPECT_EQ(list.At(size_t(i)), hunters[size_t(i)].brain) << "entry " << i;

    // Gone from the first block and from the last: the next two take those entries, in order.
    for (int gone : {2, kHunters - 2}) scene.DestroyImmediate(hunters[size_t(gone)].root);
    // A destroyed hunter leaves a null entry, and the others keep their index.
    EXPECT_EQ(list.At(2), nullptr);
    Creature early = Make("early");
    Creature late = Make("late");
    early.brain->SetTarget(prey.food);
    late.brain->SetTarget(prey.food);
    // Still 17: the newcomers filled entries 2 and 15 and nothing was appended.
    EXPECT_EQ(list.Size(), size_t(kHunters));
    EXPECT_EQ(list.At(2), early.brain);
    EXPECT_EQ(list.At(size_t(kHunters - 2)), late.brain);
    EXPECT_EQ(list.At(size_t(kHunters)), nullptr);  // past the end

    // Disabling the food clears every live hunter, in every block.
    prey.foodPart->SetEnabled(false);
    for (int i = 0; i < kHunters; ++i) {
        if (BrainComponent* h = list.At(size_t(i))) {
            EXPECT_EQ(h->GetTarget(), nullptr) << "entry " << i;
        }
    }
}

TEST_F(HunterListTest, AFreedFoodHandsItsEntriesToTheNextWithoutAHeapBlock) {
    std::vector<Creature> hunters = Hunters("hunter", kHunters);
    Creature first = Make("first");
    Creature second = Make("second");
    // The baseline is taken once all creatures exist, so only the hunting below changes it.
    const size_t blocks = HunterList::BlocksInUse();
    for (Creature& h : hunters) h.brain->SetTarget(first.food);
    // More than one extra block, which proves that the list really spans several.
    EXPECT_GT(HunterList::BlocksInUse(), blocks + 1);
    scene.DestroyImmediate(first.root);
    EXPECT_EQ(HunterList::BlocksInUse(), blocks);
    // Dropping the old targets comes before the count starts, so that only entering the second
    // food's list is measured.
    for (Creature& h : hunters) h.brain->SetTarget(nullptr);

    const long before = AllocationCount();
    for (Creature& h : hunters) h.brain->SetTarget(second.food);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(second.foodPart->Hunters().Size(), size_t(kHunters));
    EXPECT_EQ(second.foodPart->Hunters().At(0), hunters[0].brain);  // no stale entry came along
}

}  // namespace
